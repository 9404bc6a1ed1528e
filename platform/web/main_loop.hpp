#pragma once
// The game's main loop in a browser: the page's animation frames drive the fixed 1/60 s frames
// (paced by FramePacer), and the time each frame takes is kept for the page to read.
#include <functional>

namespace engine::web {

// One frame of the game; false ends the loop.
using Frame = std::function<bool()>;

// Starts the loop and returns at once: the page calls it from then on. `ended` runs once, after the
// last frame.
void startMainLoop(Frame frame, std::function<void()> ended);

// Milliseconds spent in the game's frames (performance.now() around each), over the last
// kFrameWindow frames.
struct FrameTimes {
  static constexpr int kFrameWindow = 600;
  long long frames = 0;  // run since the loop started
  int counted = 0;       // frames in the window
  double lastMs = 0, meanMs = 0, worstMs = 0, p95Ms = 0;
};
FrameTimes frameTimes();
// Starts a fresh window (a test measuring one stretch of play).
void resetFrameTimes();

}  // namespace engine::web
