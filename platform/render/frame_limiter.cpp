#include "platform/render/frame_limiter.hpp"

#include <thread>

namespace engine {

FrameLimiter::FrameLimiter(double framesPerSecond)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / (framesPerSecond > 0 ? framesPerSecond : 60)))),
      last_(Clock::now()),
      due_(last_ + period_) {}

double FrameLimiter::wait() {
  Clock::time_point now = Clock::now();
  if (now < due_) {
    std::this_thread::sleep_until(due_);
    now = Clock::now();
  }
  // Late by more than a frame: start the schedule again from now.
  due_ = now - due_ > period_ ? now + period_ : due_ + period_;
  const double elapsed = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return elapsed;
}

}  // namespace engine
