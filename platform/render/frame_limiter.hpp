#pragma once
// Keeps a windowed loop at a steady frame rate (60 by default) by sleeping out the rest of each
// frame. A frame that ran long is not made up for by rushing the next ones.
#include <chrono>

namespace engine {

class FrameLimiter {
 public:
  explicit FrameLimiter(double framesPerSecond = 60);

  // Sleeps until a frame's time has passed since the previous call, then returns the real seconds
  // between the two calls (the next frame's delta).
  double wait();

 private:
  using Clock = std::chrono::steady_clock;
  Clock::duration period_;
  Clock::time_point last_;
  Clock::time_point due_;
};

}  // namespace engine
