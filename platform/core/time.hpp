#pragma once
// Frame time. Game time is unscaled time times the global time scale; timed routines, delayed
// destroys and physics run on game time, so everything in the world stands still at scale 0.
#include <cstdint>

namespace engine {

struct FrameTime {
  float deltaTime = 0;          // this frame, in game time
  float unscaledDeltaTime = 0;  // this frame, in real time
  float timeScale = 1;
  double time = 0;               // game time since start
  double unscaledTime = 0;       // real time since start
  std::uint64_t frameCount = 0;  // frames begun since start: 1 during the first frame
};

// Tolerance for comparing accumulated frame times with a wait's target (sixty additions of 1/60 in
// double precision land a hair either side of 1).
inline constexpr double kTimeEpsilon = 1e-7;

}  // namespace engine
