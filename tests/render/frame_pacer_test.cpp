#include "platform/render/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::FramePacer;

// The frames run over `refreshes` refreshes `gap` seconds apart, after the first.
int framesOver(double gap, int refreshes, FramePacer& pacer, double& now) {
  int frames = 0;
  for (int i = 0; i < refreshes; ++i) {
    now += gap;
    frames += pacer.framesDue(now);
  }
  return frames;
}

TEST(FramePacer, KeepsTheGameAtSixtyFramesASecondWhateverTheDisplayRefreshesAt) {
  struct Case {
    double hertz;
    int framesPerSecond;
  };
  for (const Case c : std::vector<Case>{{60, 60}, {120, 60}, {144, 60}, {30, 60}, {59.94, 60}, {75, 60}}) {
    FramePacer pacer;
    double now = 100;
    EXPECT_EQ(pacer.framesDue(now), 1);
    const int refreshes = static_cast<int>(c.hertz * 10 + 0.5);
    const int frames = framesOver(1.0 / c.hertz, refreshes, pacer, now);
    EXPECT_NEAR(frames, 10 * c.framesPerSecond, 1) << c.hertz << " Hz";
  }
}

TEST(FramePacer, AStallRunsAFewFramesAndLetsTheRestGo) {
  FramePacer pacer;
  double now = 0;
  pacer.framesDue(now);
  now += 5.0;  // the tab was in the background
  EXPECT_EQ(pacer.framesDue(now), FramePacer::kMaxFramesPerRefresh);
  // Nothing of the stall is owed afterwards: the next refresh is an ordinary one.
  now += 1.0 / 60;
  EXPECT_EQ(pacer.framesDue(now), 1);
}

TEST(FramePacer, ARestartOrAClockGoingBackRunsOneFrame) {
  FramePacer pacer;
  double now = 10;
  pacer.framesDue(now);
  pacer.restart();
  EXPECT_EQ(pacer.framesDue(now + 3), 1);
  EXPECT_EQ(pacer.framesDue(now + 2), 1);  // earlier than the last refresh
  EXPECT_EQ(pacer.framesDue(now + 2 + 1.0 / 60), 1);
}

}  // namespace
