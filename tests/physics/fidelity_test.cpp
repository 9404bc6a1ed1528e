// The engine's physics adds no physics of its own: a level built from components steps exactly as
// the same level built directly in Box2D.
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "scenarios/physics/body_bits.hpp"
#include "scenarios/physics/busy_level.hpp"

using namespace busy_level;

namespace {

// Every body's pose and velocity, bit for bit, in Box2D's own order.
std::vector<std::uint32_t> bodyState(const b2World& world) {
  std::vector<std::uint32_t> out;
  physics_scenarios::appendBodyBits(out, world);
  return out;
}

}  // namespace

TEST(Physics, EngineStepsExactlyLikeBareBox2D) {
  engine::Log::setStderrEnabled(false);
  const Level level = busyLevel();
  EngineLevel viaEngine(level);
  BareLevel bare(level);
  ASSERT_EQ(viaEngine.box2d().GetBodyCount(), bare.box2d().GetBodyCount());
  ASSERT_EQ(viaEngine.box2d().GetJointCount(), bare.box2d().GetJointCount());
  for (int frame = 1; frame <= 900; ++frame) {
    viaEngine.frame();
    bare.frame();
    if (frame % 100 == 0) {
      ASSERT_EQ(bodyState(viaEngine.box2d()), bodyState(bare.box2d())) << "at frame " << frame;
    }
  }
  engine::Log::setStderrEnabled(true);
  EXPECT_GT(viaEngine.distance(), 100.0f) << "the vehicle drove through the level";
  EXPECT_GT(viaEngine.coins(), 0) << "and its triggers met coins";
}
