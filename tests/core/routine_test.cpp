// Timed routines: game-time waits, time scale 0, end of frame, and owners that go away.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.hpp"

using namespace engine;

namespace {

// Each resumption records the engine's frame count, so the tests read the size of firedAt as the
// number of times a routine got past its wait.
struct Owner : Component {
  std::vector<std::uint64_t> firedAt;
  Routine waitThenMark(double seconds) {
    co_await WaitForSeconds{seconds};
    firedAt.push_back(engine().time().frameCount);
  }
  Routine markEveryFrame() {
    // The loop has no exit, so this routine lasts until something stops it. It marks before it
    // waits, which makes the first mark part of the start itself.
    for (;;) {
      firedAt.push_back(engine().time().frameCount);
      co_await WaitNextFrame{};
    }
  }
};

class Routines : public ::testing::Test {
 protected:
  void frames(int n) {
    // The step is fixed at a sixtieth of a second, so at time scale 1 a wait of s seconds takes 60
    // * s calls.
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
  }
  Engine engine;
  Owner& owner = engine.createObject("o").addComponent<Owner>();
};

TEST_F(Routines, OneSecondOfGameTimeIsSixtyFrames) {
  owner.startRoutine(owner.waitThenMark(1.0));
  // 59 steps add up to 59/60 s, just short of the wait, and the 60th completes it.
  frames(59);
  EXPECT_TRUE(owner.firedAt.empty());
  frames(1);
  ASSERT_EQ(owner.firedAt.size(), 1u);
  // A routine that has run to its end no longer counts among the engine's routines.
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(Routines, TimeScaleZeroHoldsWaitsUntilRaised) {
  owner.startRoutine(owner.waitThenMark(0.5));
  // The scale changes after the wait has begun, so a pending wait has to follow it too. The 600
  // held frames would be ten seconds at scale 1, and afterwards the full 0.5 s, or 30 frames, is
  // still to be waited.
  engine.setTimeScale(0);
  frames(600);
  EXPECT_TRUE(owner.firedAt.empty());
  engine.setTimeScale(1);
  frames(30);
  EXPECT_EQ(owner.firedAt.size(), 1u);
}

TEST_F(Routines, StartRunsToFirstWaitAtOnce) {
  owner.startRoutine(owner.markEveryFrame());
  // No frame has run yet, so this mark comes from startRoutine itself. Three frames then add one
  // each, giving 4.
  EXPECT_EQ(owner.firedAt.size(), 1u);
  frames(3);
  EXPECT_EQ(owner.firedAt.size(), 4u);
}

TEST_F(Routines, EndWithOwnerDestroyedOrDeactivated) {
  struct Case {
    const char* what;
    std::function<void(Engine&, GameObject&)> act;
  };
  const Case cases[] = {
      {"destroyed", [](Engine& e, GameObject& o) { e.destroyImmediate(o); }},
      {"deactivated", [](Engine&, GameObject& o) { o.setActive(false); }},
      {"parent deactivated", [](Engine&, GameObject& o) { o.parent()->setActive(false); }},
  };
  for (auto& c : cases) {
    auto& parent = engine.createObject("parent");
    auto& object = engine.createObject("x", &parent);
    auto& o = object.addComponent<Owner>();
    // 0.1 s is 6 frames, so the 20 frames below would let the wait finish if the routine were
    // still alive.
    o.startRoutine(o.waitThenMark(0.1));
    // Asked through a handle: a destroyed object is freed at the end of its frame.
    const ObjectRef handle(&object);
    c.act(engine, object);
    frames(20);
    EXPECT_EQ(engine.routines().count(), 0u) << c.what;
    // In the destroyed case the handle is empty by now, and neither object nor o may be touched.
    // In the other two, both levels are switched on again because either one may be the inactive
    // one.
    if (handle) {
      object.setActive(true);
      parent.setActive(true);
      frames(20);
      EXPECT_TRUE(o.firedAt.empty()) << c.what << ": a stopped routine never comes back";
    }
  }
}

TEST_F(Routines, RoutineThatDestroysItsOwnerEndsCleanly) {
  struct SelfDestruct : Component {
    Routine run() {
      co_await WaitForSeconds{0.1};
      // The owner goes away while its own routine is running, and the routine then reaches another
      // wait, which must not leave it counted.
      engine().destroyImmediate(gameObject());
      co_await WaitForSeconds{0.1};
    }
  };
  auto& s = engine.createObject("s").addComponent<SelfDestruct>();
  s.startRoutine(s.run());
  frames(30);
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(Routines, EndOfFrameRunsAfterUpdatesOfTheSameFrame) {
  struct Eof : Component {
    std::vector<std::string> log;
    void update() override { log.push_back("update"); }
    Routine run() {
      co_await WaitEndOfFrame{};
      log.push_back("eof");
    }
  };
  auto& e = engine.createObject("e").addComponent<Eof>();
  // One frame passes and its entries are dropped, so the compared log holds a single frame's work.
  frames(1);
  e.log.clear();
  e.startRoutine(e.run());
  frames(1);
  EXPECT_EQ(e.log, (std::vector<std::string>{"update", "eof"}));
}

}  // namespace
