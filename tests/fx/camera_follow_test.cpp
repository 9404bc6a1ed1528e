// The follow camera through the real engine: convergence on a moving target, the lead in the
// direction of travel, influences and their transitions, game time, bounds, and the content form.
#include "platform/fx/camera_follow.hpp"

#include <gtest/gtest.h>

#include "fx_test_support.hpp"
#include "platform/render/camera.hpp"

using namespace engine;
using fx_test::frames;

namespace {

// Moves its object at a fixed velocity in game time, like a vehicle on a flat road.
class Mover : public Component {
 public:
  // Units per second of game time. Tests change it between runs of frames to turn the vehicle
  // round or stop it.
  Vec2 velocity;
  void update() override {
    GameObject& o = gameObject();
    o.setPosition(o.position() + Vec3(velocity * engine().time().deltaTime, 0));
  }
};

// As in the animator fixture, engine is declared before the reference that is initialised from it.
// The camera starts at the origin in x and y, with a depth of -10 that following must not disturb.
class CameraFollowTest : public ::testing::Test {
 protected:
  CameraFollowTest() : cameraObject(engine.createObject("Main Camera")) {
    cameraObject.addComponent<Camera>();
    cameraObject.setPosition({0, 0, -10});
  }
  // Settings go in through setUp because they must be in place before the first addTarget. That
  // call may centre the camera at once, so changing snapToFirstTarget or the bounds afterwards
  // would come too late for it.
  CameraFollow& rig(std::function<void(CameraFollow&)> setUp = {}) {
    auto& follow = cameraObject.addComponent<CameraFollow>();
    if (setUp) setUp(follow);
    return follow;
  }
  GameObject& target(std::string name, Vec2 at) {
    auto& o = engine.createObject(std::move(name));
    o.setPosition({at, 0});
    return o;
  }
  Vec2 camera() const { return cameraObject.position().xy(); }

  Engine engine;
  GameObject& cameraObject;
};

TEST_F(CameraFollowTest, ConvergesOnAMovingTargetAndLeadsItsTravel) {
  auto& follow = rig();
  auto& car = target("Car", {0, 0});
  auto& mover = car.addComponent<Mover>();
  // After the object come the horizontal and vertical influence, the seconds of transition and the
  // offset. A transition of 0 gives the car its full weight from the start.
  follow.addTarget(car, 1, 1, 0, {});
  mover.velocity = {10, 0};
  frames(engine, 120);
  EXPECT_GT(camera().x, car.position().x) << "the camera runs a little ahead of a vehicle driving right";
  // The lead is limited as well as present: the distance to the car must stay within maxLookAhead,
  // with a little room for rounding.
  EXPECT_LT(camera().x - car.position().x, follow.maxLookAhead.x + 1e-3f);

  mover.velocity = {-10, 0};
  frames(engine, 120);
  EXPECT_LT(camera().x, car.position().x) << "and ahead to the left when it drives left";

  mover.velocity = {};
  // Four seconds at rest let the lead die away, so the camera ends on the car itself and not
  // beside it.
  frames(engine, 240);
  EXPECT_NEAR(camera().x, car.position().x, 0.02f);
  EXPECT_NEAR(camera().y, car.position().y, 0.02f);
  EXPECT_FLOAT_EQ(cameraObject.position().z, -10) << "depth is the camera's own";
}

TEST_F(CameraFollowTest, DampingSmoothsAJump) {
  auto& follow = rig([](CameraFollow& f) {
    f.damping = {0.5f, 0.5f};
    // Without this the jump would count as travel, and the lead would shift the camera away from
    // the plain damping curve measured here.
    f.lookAheadTime = 0;
  });
  auto& car = target("Car", {0, 0});
  follow.addTarget(car);
  // The jump comes after addTarget, which has already centred the camera on the car at 0. The 10
  // units are therefore covered by damping alone: 10 * (1 - 1/e) is about 6.32 after one time
  // constant.
  car.setPosition({10, 0, 0});
  frames(engine, 30);  // one time constant: about two thirds of the way
  EXPECT_NEAR(camera().x, 10 * (1 - std::exp(-1.0f)), 0.05f);
}

struct InfluenceCase {
  const char* what;
  Vec2 influenceA, influenceB;
  Vec2 expected;  // where the camera settles, with A at (0, 0) and B at (8, 4), starting at (0, 0)
};

class CameraInfluences : public CameraFollowTest, public ::testing::WithParamInterface<InfluenceCase> {};

TEST_P(CameraInfluences, SettlesOnTheWeightedTargets) {
  const InfluenceCase c = GetParam();
  auto& follow = rig([](CameraFollow& f) { f.snapToFirstTarget = false; });
  auto& a = target("A", {0, 0});
  auto& b = target("B", {8, 4});
  follow.addTarget(a, c.influenceA.x, c.influenceA.y);
  follow.addTarget(b, c.influenceB.x, c.influenceB.y);
  // Five seconds is long enough for even the weak influences to settle within 0.01 of their goal.
  frames(engine, 300);
  EXPECT_NEAR(camera().x, c.expected.x, 0.01f) << c.what;
  EXPECT_NEAR(camera().y, c.expected.y, 0.01f) << c.what;
}

// Each axis has its own weighted mean. For one to three, x is (0 * 1 + 8 * 3) / 4 = 6 and y is (0
// * 1 + 4 * 3) / 4 = 3. Where the vertical influences add up to 0 there is no mean to take, and y
// stays where it started. Two influences of 0.25 still give 8 * 0.25 / 0.5 = 4, since only their
// ratio decides the place.
INSTANTIATE_TEST_SUITE_P(
    Weights, CameraInfluences,
    ::testing::Values(InfluenceCase{"equal", {1, 1}, {1, 1}, {4, 2}},
                      InfluenceCase{"one to three", {1, 1}, {3, 3}, {6, 3}},
                      InfluenceCase{"B only across, A only up and down", {0, 1}, {1, 0}, {8, 0}},
                      InfluenceCase{"no vertical pull at all", {1, 0}, {1, 0}, {4, 0}},
                      InfluenceCase{"weak influences still give the mean", {0.25f, 0.25f}, {0.25f, 0.25f}, {4, 2}}));

TEST_F(CameraFollowTest, InfluenceBlendsInOverTheTransition) {
  auto& follow = rig([](CameraFollow& f) { f.lookAheadTime = 0; });
  auto& a = target("A", {0, 0});
  auto& b = target("B", {10, 0});
  follow.addTarget(a);
  follow.addTarget(b, 1, 1, 1.0f);
  // Halfway through its one second transition B weighs 0.5 against 1 for A. The goal is then 10 *
  // 0.5 / 1.5 = 3.33, which is the reason for the limit of 3.4 below.
  frames(engine, 30);
  EXPECT_NEAR(follow.influenceOf(b).x, 0.5f, 0.02f);
  EXPECT_LT(camera().x, 3.4f) << "B pulls only half as hard yet";
  frames(engine, 300);
  EXPECT_FLOAT_EQ(follow.influenceOf(b).x, 1);
  EXPECT_NEAR(camera().x, 5, 0.01f);

  // Removal with a transition is not immediate. B counts as followed while its influence runs
  // down, half of it gone after 15 frames, and is dropped only once it reaches 0.
  follow.removeTarget(b, 0.5f);
  frames(engine, 15);
  EXPECT_TRUE(follow.follows(b));
  EXPECT_NEAR(follow.influenceOf(b).x, 0.5f, 0.02f);
  frames(engine, 300);
  EXPECT_FALSE(follow.follows(b));
  EXPECT_NEAR(camera().x, 0, 0.01f);
}

TEST_F(CameraFollowTest, FirstTargetWithoutTransitionIsCentredAtOnce) {
  auto& follow = rig();
  auto& car = target("Car", {30, 5});
  follow.addTarget(car, 1, 1, 0, {0, 2});
  // No frame has run, so addTarget itself placed the camera at the target plus its offset, 5 + 2 =
  // 7 in height, with no damping.
  EXPECT_EQ(camera(), (Vec2{30, 7}));
}

TEST_F(CameraFollowTest, StandsStillWhileTheGameIsPaused) {
  // Centring at once would put the camera on the car before the pause and leave no movement to
  // hold back.
  auto& follow = rig([](CameraFollow& f) { f.snapToFirstTarget = false; });
  auto& car = target("Car", {10, 0});
  follow.addTarget(car);
  engine.setTimeScale(0);
  frames(engine, 60);
  // Compared exactly, so the smallest creep during the pause fails. A position spoilt by dividing
  // by a time step of 0 would fail as well, since NaN equals nothing.
  EXPECT_EQ(camera(), (Vec2{0, 0}));
  engine.setTimeScale(1);
  frames(engine, 1);
  EXPECT_GT(camera().x, 0);
}

TEST_F(CameraFollowTest, BoundsKeepTheCentreInside) {
  auto& follow = rig([](CameraFollow& f) {
    f.useBounds = true;
    f.boundsMin = {-5, 0};
    f.boundsMax = {20, 10};
  });
  // Outside on both axes and at opposite ends: x is held at the maximum of 20 and y at the minimum
  // of 0, so one target tests both limits.
  auto& car = target("Car", {50, -8});
  follow.addTarget(car);
  frames(engine, 60);
  EXPECT_EQ(camera(), (Vec2{20, 0}));
}

TEST_F(CameraFollowTest, DestroyedTargetIsDroppedAndTheCameraStays) {
  auto& follow = rig();
  auto& car = target("Car", {3, 3});
  follow.addTarget(car);
  frames(engine, 5);
  // Nobody calls removeTarget here. The camera has to notice by itself that the object is gone,
  // and the reference car must not be used from this line on.
  engine.destroy(car);
  frames(engine, 2);
  EXPECT_EQ(follow.targetCount(), 0u);
  const Vec2 at = camera();
  frames(engine, 60);
  EXPECT_NEAR(camera().x, at.x, 1e-4f);
  EXPECT_NEAR(camera().y, at.y, 1e-4f);
}

TEST_F(CameraFollowTest, KitOnAChildMovesTheCameraObject) {
  // The component sits on a child, yet it is the parent holding the Camera that must move. If the
  // child moved instead, its local position would no longer be 0.
  auto& kit = engine.createObject("Kit", &cameraObject);
  auto& follow = kit.addComponent<CameraFollow>();
  follow.addTarget(target("Car", {4, 2}));
  EXPECT_EQ(camera(), (Vec2{4, 2}));
  EXPECT_EQ(kit.localPosition(), (Vec3{0, 0, 0}));
}

TEST(CameraFollowContent, TargetsAndSettingsFromAScene) {
  ContentFolder content{"fx"};
  content.resource("Rigs/level", R"({"name": "Level", "children": [
      {"name": "Player", "position": [12, 3]},
      {"name": "Cam", "components": [{"type": "CameraFollow", "damping": [0, 0], "lookAheadTime": 0,
        "offset": [0, 1], "targets": [{"target": "Level/Player", "horizontal": 1, "vertical": 0.5}]}]}]})");
  // The second target's negative influence is what the error is checked for. The build has to fail
  // over it even though the first target names an object that does not exist.
  content.resource("Rigs/bad", R"({"name": "Level", "components": [{"type": "CameraFollow",
      "targets": [{"target": "Level/Nobody"}, {"target": "Level", "horizontal": -1}]}]})");
  ContentLibrary library(content.root(), fx_test::fxRegistry());
  Engine engine;
  auto built = library.buildTemplate(engine, "Rigs/level");
  ASSERT_TRUE(built.ok()) << built.error();
  GameObject& level = engine.adopt(std::move(built).value());
  frames(engine, 1);
  GameObject* cam = level.find("Cam");
  auto* follow = cam->getComponent<CameraFollow>();
  ASSERT_NE(follow, nullptr);
  EXPECT_TRUE(follow->follows(level.find("Player")));
  EXPECT_NEAR(cam->position().x, 12, 1e-4);
  // With no damping the horizontal influence of 1 brings x to 12 within the first frame. An
  // influence of 0.5 slows the approach but does not move the goal: a second later y is at 3 + 1 =
  // 4.
  EXPECT_LT(cam->position().y, 3.9f) << "a vertical influence of a half follows lazily";
  frames(engine, 60);
  EXPECT_NEAR(cam->position().y, 4, 1e-3) << "the player's height and the offset";

  auto bad = library.buildTemplate(engine, "Rigs/bad");
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().find("resources/Rigs/bad.json"), std::string::npos) << bad.error();
  EXPECT_NE(bad.error().find("influences must be 0 or more"), std::string::npos) << bad.error();
}

}  // namespace
