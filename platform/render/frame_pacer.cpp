#include "platform/render/frame_pacer.hpp"

#include <algorithm>

namespace engine {

int FramePacer::framesDue(double now) {
  if (!started_ || now < last_) {
    started_ = true;
    last_ = now;
    owed_ = 0;
    return 1;
  }
  owed_ += now - last_;
  last_ = now;
  // A refresh a hair early (timer jitter) still runs its frame: 1 ms of slack.
  int due = static_cast<int>((owed_ + 0.001) / kFrameSeconds);
  if (due > kMaxFramesPerRefresh) {
    owed_ = 0;
    return kMaxFramesPerRefresh;
  }
  owed_ = std::max(0.0, owed_ - due * kFrameSeconds);
  return due;
}

}  // namespace engine
