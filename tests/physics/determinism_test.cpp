// Two identical runs give bit-identical poses, also when they run side by side in one process.
#include "physics_test_support.hpp"
#include "scenarios/physics/determinism_scenario.hpp"

using namespace physics_test;

TEST(Physics, TwoIdenticalRunsGiveIdenticalPoses) {
  std::vector<std::uint32_t> first, second;
  float travelled = 0;
  {
    // Each run has a scope of its own, so the first world is gone before the second is built and
    // only the copied state outlives it.
    DeterminismScenario s;
    s.run(900);
    first = s.state();
    travelled = s.vehicle.chassis->position().x;
    EXPECT_GE(s.ragdoll->hits, 1) << "the vehicle knocked the ragdoll loose";
    EXPECT_EQ(s.w.engine.findByPath("coin0"), nullptr) << "a coin removed itself on contact";
  }
  {
    DeterminismScenario s;
    s.run(900);
    second = s.state();
  }
  ASSERT_GT(travelled, 30.0f) << "the run reached the ragdoll and the coins";
  EXPECT_EQ(first, second);
}

TEST(Physics, RunsSideBySideDoNotDisturbEachOther) {
  DeterminismScenario alone;
  alone.run(600);
  DeterminismScenario a, b;
  // Twelve turns of 50 frames make the same 600 as the single run, with all three worlds alive at
  // once, so the slicing must not change the result either.
  for (int i = 0; i < 600; i += 50) {
    a.run(50);
    b.run(50);
  }
  EXPECT_EQ(a.state(), alone.state());
  EXPECT_EQ(b.state(), alone.state());
}
