// Bodies through the real engine: falling and resting, switching type, time, moving transforms,
// compound bodies, mass, teleport.
#include "physics_test_support.hpp"

using namespace physics_test;

namespace {

// Reads the height from the physics body; the object's own position is compared apart from it
// where the write-back matters.
float bodyY(const GameObject& o) {
  return o.getComponent<Rigidbody2D>()->position().y;
}

}  // namespace

// The terrain of a level can be laid either way and still carry what falls on it.
struct ChainCase {
  // Serves as the test's name in the suite, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::vector<Vec2> points;
  bool loop;
  EdgeSolidSide side;
  bool holds;
};

class ChainHoldsBox : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainHoldsBox, BoxFallsAndRests) {
  const ChainCase& c = GetParam();
  World w;
  // In each case the upper surface lies at height 0, so a box of side 1 that is held comes to rest
  // with its centre at 0.5.
  w.object("ground", {0, 0}, [&](GameObject& o) {
    auto& e = o.addComponent<EdgeCollider2D>();
    e.setPoints(c.points);
    e.setLoop(c.loop);
    e.setSolidSide(c.side);
  });
  auto& box = w.box("box", {0, 4}, {1, 1});
  // Three seconds of game time: enough for the box to land, settle and fall asleep, or to drop far
  // below the line if nothing holds it.
  w.frames(180);
  auto& rb = *box.getComponent<Rigidbody2D>();
  if (c.holds) {
    EXPECT_NEAR(rb.position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb.velocity().length(), 0.0f, 0.01f);
    EXPECT_NEAR(rb.rotation(), 0.0f, 0.5f);
    // The object follows its body.
    EXPECT_FLOAT_EQ(box.position().y, rb.position().y);
    EXPECT_FALSE(rb.isAwake()) << "a box at rest goes to sleep";
  } else {
    EXPECT_LT(rb.position().y, -10.0f) << "Box2D chains push from one side only";
  }
}

// Auto must hold the box whichever way the points run. The last two cases lay the same line as
// UpOnPurpose and differ only in the side, which shows that the side and not the points lets the
// box through.
INSTANTIATE_TEST_SUITE_P(
    Physics, ChainHoldsBox,
    ::testing::Values(
        ChainCase{"LeftToRight", {{-10, 0}, {0, 0}, {10, 0}}, false, EdgeSolidSide::Auto, true},
        ChainCase{"RightToLeft", {{10, 0}, {0, 0}, {-10, 0}}, false, EdgeSolidSide::Auto, true},
        ChainCase{"UpOnPurpose", {{-10, 0}, {10, 0}}, false, EdgeSolidSide::Up, true},
        ChainCase{"LoopCounterClockwise", {{-10, -2}, {10, -2}, {10, 0}, {-10, 0}}, true, EdgeSolidSide::Auto, true},
        ChainCase{"LoopClockwise", {{-10, 0}, {10, 0}, {10, -2}, {-10, -2}}, true, EdgeSolidSide::Outside, true},
        ChainCase{"CeilingLetsItThrough", {{-10, 0}, {10, 0}}, false, EdgeSolidSide::Down, false},
        ChainCase{"AsLaidLeftToRightIsSolidBelow", {{-10, 0}, {10, 0}}, false, EdgeSolidSide::AsLaid, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Physics, StaticBodyStandsUntilSwitchedToDynamicThenFalls) {
  World w;
  w.ground();
  auto& part = w.box("part", {0, 5}, {0.3f, 0.8f}, BodyType::Static);
  auto& rb = *part.getComponent<Rigidbody2D>();
  // With 10 kg, the force of 500 applied later adds about 0.83 m/s in one step of 1/60 s, enough
  // to see after a single frame.
  rb.setMass(10);
  w.frames(60);
  EXPECT_FLOAT_EQ(bodyY(part), 5.0f);
  rb.setBodyType(BodyType::Dynamic);
  // Must follow the switch, because Box2D ignores forces on a body that is not dynamic.
  rb.addForce({500, 10});
  w.frames(1);
  EXPECT_GT(rb.velocity().x, 0.0f) << "the force counts in the step after the switch";
  w.frames(30);
  EXPECT_LT(bodyY(part), 4.0f);
  EXPECT_LT(part.position().y, 4.0f);
  EXPECT_GT(rb.position().x, 0.0f);
}

TEST(Physics, KinematicBodyMovesByItsVelocityAndWritesBack) {
  World w;
  auto& platform = w.box("platform", {0, 0}, {2, 0.2f}, BodyType::Kinematic);
  auto& rb = *platform.getComponent<Rigidbody2D>();
  rb.setVelocity({3, 0});
  rb.setAngularVelocity(90);
  // 60 frames are one second, so 3 m/s gives 3 m and 90 degrees a second gives a quarter turn.
  w.frames(60);
  EXPECT_NEAR(platform.position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(platform.rotation(), 90.0f, 1e-2f);
  EXPECT_NEAR(platform.position().y, 0.0f, 1e-6f) << "gravity does not move a kinematic body";
}

TEST(Physics, MovingTheTransformOfAStaticColliderMovesItsBody) {
  World w;
  auto& shelf = w.object("shelf", {0, 0}, [](GameObject& o) { o.addComponent<BoxCollider2D>().setSize({4, 0.2f}); });
  auto& box = w.box("box", {0, 1}, {0.5f, 0.5f});
  w.frames(90);
  // The shelf's top is at 0.1 and the box is 0.25 from centre to edge, which puts its centre at
  // 0.35.
  ASSERT_NEAR(bodyY(box), 0.35f, 0.03f);
  shelf.setLocalPosition({20, 0, 0});
  w.frames(60);
  auto* collider = shelf.getComponent<BoxCollider2D>();
  ASSERT_TRUE(collider->inWorld());
  // Asks Box2D for the place of the body, since the object's transform would show 20 even if the
  // collider had stayed behind.
  EXPECT_FLOAT_EQ(collider->fixtures().front()->GetBody()->GetPosition().x, 20.0f);
  // The box must also be awake for this: one left asleep would hang at its old height with nothing
  // under it.
  EXPECT_LT(bodyY(box), -2.0f) << "the box fell once the shelf moved away";
}

TEST(Physics, TurningTheTransformOfADynamicBodyTurnsTheBody) {
  World w;
  auto& part = w.box("part", {0, 0}, {0.2f, 1}, BodyType::Dynamic);
  auto& rb = *part.getComponent<Rigidbody2D>();
  // Without gravity and contacts nothing else changes the turn or the speed, so both can be
  // compared closely.
  rb.setGravityScale(0);
  rb.setVelocity({1, 0});
  w.frames(10);
  // Adds to the present rotation, which is still 0, so the body is expected at 30 degrees after
  // the next frame.
  part.setLocalRotation(part.localRotation() + 30);
  w.frames(1);
  EXPECT_NEAR(rb.rotation(), 30.0f, 1e-3f);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f) << "moving the transform keeps the velocity";
}

TEST(Physics, ChildCollidersAreShapesOfTheBodyAbove) {
  World w;
  auto& root = w.object("cart", {0, 3}, [](GameObject& o) {
    auto& rb = o.addComponent<Rigidbody2D>();
    rb.setGravityScale(0);
    o.addComponent<BoxCollider2D>().setSize({2, 1});
  });
  auto& child = w.object(
      "bumper", {2, 3}, [](GameObject& o) { o.addComponent<CircleCollider2D>().setRadius(0.5f); }, &root);
  auto* bumper = child.getComponent<CircleCollider2D>();
  auto& rb = *root.getComponent<Rigidbody2D>();
  // The bumper has no body of its own and must join the one on its parent. The world then holds
  // one body, with a mass of 2 for the box and about 0.79 for the disc.
  EXPECT_EQ(bumper->attachedRigidbody(), &rb);
  EXPECT_EQ(bumper->fixtures().front()->GetBody(), rb.box2dBody());
  EXPECT_EQ(w.physics->bodyCount(), 1u);
  // Mass of the box and the disc, density 1.
  EXPECT_NEAR(rb.mass(), 2.0f + kPi * 0.25f, 1e-3f);
  // The disc sits 2 m to the right of the body's origin: as the body turns, the child object is
  // carried round with it.
  rb.setAngularVelocity(90);
  w.frames(60);
  // The expected place is taken from the body, not from a fixed point: the disc pulls the centre
  // of mass to the right, and the body turns about that centre, so its origin moves as well.
  const b2Vec2 expected = rb.box2dBody()->GetWorldPoint({2, 0});
  // Makes sure the cart did turn; otherwise the child would match without having been carried
  // anywhere.
  EXPECT_GT(root.rotation(), 80.0f);
  EXPECT_NEAR(child.position().x, expected.x, 1e-4f);
  EXPECT_NEAR(child.position().y, expected.y, 1e-4f);
}

TEST(Physics, ColliderOutlivesItsBodyAsAStaticShapeAndRejoinsIt) {
  World w;
  auto& o = w.box("crate", {0, 2}, {1, 1});
  auto& rb = *o.getComponent<Rigidbody2D>();
  auto& collider = *o.getComponent<BoxCollider2D>();
  rb.setEnabled(false);
  EXPECT_EQ(collider.attachedRigidbody(), nullptr);
  EXPECT_TRUE(collider.inWorld());
  // With its body disabled the collider must stay solid on a static body, which is why the crate
  // keeps its height in the next 30 frames although nothing supports it.
  EXPECT_EQ(collider.fixtures().front()->GetBody()->GetType(), b2_staticBody);
  w.frames(30);
  EXPECT_FLOAT_EQ(o.position().y, 2.0f);
  rb.setEnabled(true);
  EXPECT_EQ(collider.attachedRigidbody(), &rb);
  // Only the crate's own body may remain; the static one that carried the shape in between has to
  // be gone.
  EXPECT_EQ(w.physics->bodyCount(), 1u);
  w.frames(30);
  EXPECT_LT(o.position().y, 1.0f);
}

TEST(Physics, MassOverrideAndCentreOfMass) {
  World w;
  auto& o = w.object("chassis", {0, 0}, [](GameObject& obj) {
    auto& rb = obj.addComponent<Rigidbody2D>();
    rb.setMass(1500);
    rb.setCenterOfMassOffset({0, -0.3f});
    obj.addComponent<BoxCollider2D>().setSize({3, 1});
  });
  auto& rb = *o.getComponent<Rigidbody2D>();
  EXPECT_FLOAT_EQ(rb.mass(), 1500.0f);
  EXPECT_NEAR(rb.box2dBody()->GetLocalCenter().y, -0.3f, 1e-6f);
  // Inertia of a 3 x 1 box of 1500 kg about its middle, kept while the centre moved.
  b2MassData md;
  rb.box2dBody()->GetMassData(&md);
  // Box2D gives the inertia about the body's origin. Taking off mass times squared distance, 1500
  // x 0.09 = 135, leaves the value about the centre, which should be 1500 x 10 / 12 = 1250.
  const float aboutCentre = md.I - md.mass * b2Dot(md.center, md.center);
  EXPECT_NEAR(aboutCentre, 1500.0f * (9 + 1) / 12, 1.0f);
  rb.setMass(0);
  EXPECT_NEAR(rb.mass(), 3.0f, 1e-4f) << "mass 0 takes it from the densities again";
}

TEST(Physics, TimeScaleZeroFreezesTheWorld) {
  World w;
  auto& box = w.box("box", {0, 10}, {1, 1});
  w.frames(10);
  // Taken while the box is falling, so a world that kept running would show at once in the exact
  // comparisons below.
  const float y = box.position().y;
  const auto steps = w.physics->stepCount();
  w.engine.setTimeScale(0);
  w.frames(120);
  EXPECT_EQ(w.physics->stepCount(), steps);
  EXPECT_EQ(box.position().y, y);
  w.engine.setTimeScale(1);
  w.frames(1);
  // One frame is enough because the box keeps the speed it had before the stop.
  EXPECT_LT(box.position().y, y);
}

// Steps per frame follow game time through the accumulator, with a cap after a stall.
struct StepCase {
  const char* name;
  float timeScale;
  double frameSeconds;
  int frames;
  std::uint64_t steps;
};

class Stepping : public ::testing::TestWithParam<StepCase> {};

TEST_P(Stepping, StepsFollowGameTime) {
  const StepCase& c = GetParam();
  World w;
  w.engine.setTimeScale(c.timeScale);
  // Calls the engine directly, because the length of a frame is what varies here. The expected
  // count is game seconds times 60: 600 frames at half speed are 5 s, so 300 steps. The stall case
  // gets 4 steps for each one-second frame instead of 60.
  for (int i = 0; i < c.frames; ++i) w.engine.step(c.frameSeconds);
  EXPECT_EQ(w.physics->stepCount(), c.steps);
}

INSTANTIATE_TEST_SUITE_P(Physics, Stepping,
                         ::testing::Values(StepCase{"OneAFrame", 1, 1.0 / 60, 600, 600},
                                           StepCase{"HalfSpeed", 0.5f, 1.0 / 60, 600, 300},
                                           StepCase{"DoubleSpeed", 2, 1.0 / 60, 300, 600},
                                           StepCase{"ThirtyFramesASecond", 1, 1.0 / 30, 300, 600},
                                           StepCase{"StallIsCapped", 1, 1.0, 3, 12}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Physics, TeleportMovesAndStopsTheBodyAndWhatHangsBelowIt) {
  World w;
  w.ground();
  Vehicle v = makeVehicle(w, {0, 1.2f});
  w.frames(240);
  // Measured after the vehicle has settled on its wheels, as the height it must return to after
  // the teleport.
  const float restingHeight = v.body().position().y;
  v.setMotor(2001, 600000);
  w.frames(60);
  // The vehicle has to be moving, or the check that the teleport stops it would prove nothing.
  ASSERT_GT(v.body().velocity().x, 2.0f);
  v.body().teleport({50, 3});
  // Checked before another frame runs: the speed and the object's position must change within the
  // call itself.
  EXPECT_EQ(v.body().velocity(), (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(v.chassis->position().x, 50.0f);
  // The motor is still driving at this point; left on, it would carry the vehicle away from 50
  // during the frames below.
  v.setMotor(0, 10000);
  w.frames(1);
  // The wheels came along with their object.
  EXPECT_NEAR(v.backWheel->getComponent<Rigidbody2D>()->position().x, 50 - 1.3f, 0.3f);
  EXPECT_NEAR(v.frontWheel->getComponent<Rigidbody2D>()->position().x, 50 + 1.3f, 0.3f);
  w.frames(240);
  EXPECT_NEAR(v.body().position().x, 50.0f, 0.5f);
  EXPECT_NEAR(v.body().position().y, restingHeight, 0.05f);
}

TEST(Physics, NonFiniteValuesAreRefusedAndHugeForcesStayFinite) {
  World w;
  w.ground();
  auto& box = w.box("box", {0, 1}, {1, 1});
  auto& rb = *box.getComponent<Rigidbody2D>();
  // Has to exist before the bad values are passed in, so that it catches the messages about them.
  LogCapture log;
  rb.setVelocity({std::nanf(""), 0});
  rb.addForce({std::numeric_limits<float>::infinity(), 0});
  EXPECT_TRUE(log.contains("must be a finite number"));
  // Still a finite float, so it is not refused like the two values above, but its square
  // overflows. The five steps that follow must keep position and velocity finite all the same.
  rb.addForce({3e38f, -3e38f});
  w.frames(5);
  EXPECT_TRUE(finite(rb.position()));
  EXPECT_TRUE(finite(box.position().xy()));
  EXPECT_TRUE(finite(rb.velocity()));
}
