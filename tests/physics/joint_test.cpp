// Wheel and hinge joints: the drive model's motor settings, disabling, waiting for bodies, and the
// game's large constants.
#include <box2d/b2_wheel_joint.h>

#include "physics_test_support.hpp"

using namespace physics_test;

namespace {

// The drive model of the vehicles: a pedal held for k frames asks for 2000 + k degrees per second at
// 600000 N·m; no pedal asks for 0 at 10000 N·m.
void drive(World& w, const Vehicle& v, int frames, int direction) {
  // Starting k at 1 makes the first frame ask for 2001, and a call of 90 frames ends at 2090. Each
  // call begins the ramp again. The direction turns only the speed's sign; the torque stays
  // positive.
  for (int k = 1; k <= frames; ++k) {
    v.setMotor(static_cast<float>(direction * (2000 + k)), 600000);
    w.frames(1);
  }
}

// A motor that stays on with speed 0 brakes the wheels, where a switched-off one would let them
// roll on.
void idle(World& w, const Vehicle& v, int frames) {
  for (int k = 0; k < frames; ++k) {
    v.setMotor(0, 10000);
    w.frames(1);
  }
}

}  // namespace

TEST(Physics, PositiveMotorSpeedDrivesTowardsPlusXAndIdleStops) {
  World w;
  w.ground();
  Vehicle v = makeVehicle(w, {0, 1.1f});
  // The vehicle settles on its wheels first, so that the drive starts from rest and not from the
  // drop.
  w.frames(60);
  drive(w, v, 90, +1);
  const Vec2 moving = v.body().velocity();
  EXPECT_GT(moving.x, 5.0f);
  EXPECT_GT(v.chassis->position().x, 2.0f);
  // The wheel turns clockwise on screen: its angle falls.
  EXPECT_LT(v.backWheel->getComponent<Rigidbody2D>()->angularVelocity(), -100.0f);
  // The wheel body turns at less than -100 while the joint reads more than +100: the joint's sign
  // is the opposite of the body's, whose angle grows counter-clockwise.
  EXPECT_GT(v.back->jointSpeed(), 100.0f) << "read back in the motor's own convention";
  idle(w, v, 240);
  EXPECT_NEAR(v.body().velocity().x, 0.0f, 0.05f);
  EXPECT_NEAR(v.body().rotation(), 0.0f, 5.0f) << "it stopped on its wheels";
}

TEST(Physics, NegativeMotorSpeedDrivesTowardsMinusX) {
  World w;
  // The ground reaches far to the left here, as this vehicle heads that way.
  w.ground(0, -200, 50);
  Vehicle v = makeVehicle(w, {0, 1.1f});
  w.frames(60);
  drive(w, v, 90, -1);
  EXPECT_LT(v.body().velocity().x, -5.0f);
}

TEST(Physics, SettingAMotorReplacesSpeedAndTorqueAndSwitchesItOn) {
  World w;
  w.ground();
  Vehicle v = makeVehicle(w, {0, 1.1f});
  EXPECT_FALSE(v.back->useMotor());
  v.back->setMotor({2001, 600000});
  EXPECT_TRUE(v.back->useMotor());
  EXPECT_EQ(v.back->motor(), (JointMotor2D{2001, 600000}));
  // Both values differ from the first call's, so a speed or torque left over from it would show.
  v.back->setMotor({0, 10000});
  EXPECT_EQ(v.back->motor(), (JointMotor2D{0, 10000}));
  w.frames(1);
  // The cast is unchecked and relies on a WheelJoint2D being backed by a b2WheelJoint. It keeps a
  // null pointer null, so the assertion after it still works.
  auto* j = static_cast<b2WheelJoint*>(v.back->box2dJoint());
  ASSERT_NE(j, nullptr);
  EXPECT_TRUE(j->IsMotorEnabled());
  EXPECT_FLOAT_EQ(j->GetMaxMotorTorque(), 10000.0f);
  // Zero is the same in degrees and radians and under either sign, so this comparison needs no
  // conversion.
  EXPECT_FLOAT_EQ(j->GetMotorSpeed(), 0.0f);
}

TEST(Physics, DisabledWheelJointsStopActing) {
  World w;
  w.ground();
  Vehicle v = makeVehicle(w, {0, 1.1f});
  w.frames(60);
  v.back->setEnabled(false);
  v.front->setEnabled(false);
  // Disabling takes effect at once, with no frame in between.
  EXPECT_FALSE(v.back->connected());
  drive(w, v, 60, +1);
  EXPECT_NEAR(v.body().velocity().x, 0.0f, 0.5f) << "motors of disabled joints drive nothing";
  // The chassis dropped onto the ground between its loose wheels.
  EXPECT_LT(v.body().position().y, 0.6f);
  v.back->setEnabled(true);
  // Both bodies still exist, so the joint is back without waiting for a frame.
  EXPECT_TRUE(v.back->connected());
}

TEST(Physics, DisabledHingeLetsThePartFallAway) {
  World w;
  auto& anchor = w.box("shoulder", {0, 5}, {0.2f, 0.2f}, BodyType::Static);
  // The arm is 2 m long with its centre at y 4, so its top, the local point {0, 1}, lies at (0,
  // 5), right on the pin.
  auto& arm = w.box("arm", {0, 4}, {0.2f, 2}, BodyType::Dynamic);
  auto& hinge = anchor.addComponent<HingeJoint2D>();
  hinge.setConnectedBody(arm.getComponent<Rigidbody2D>());
  hinge.setAnchor({0, 0});
  ASSERT_TRUE(hinge.connected());
  arm.getComponent<Rigidbody2D>()->setVelocity({3, 0});
  w.frames(120);
  // Swinging on the pin: its top stays at the pin.
  const b2Vec2 top = arm.getComponent<Rigidbody2D>()->box2dBody()->GetWorldPoint({0, 1});
  EXPECT_NEAR(top.x, 0.0f, 0.02f);
  EXPECT_NEAR(top.y, 5.0f, 0.02f);
  hinge.setEnabled(false);
  w.frames(60);
  // While pinned, the arm's centre stays 1 m from the pin and so no lower than y 4. There is no
  // ground here, so once released it drops past 0.
  EXPECT_LT(arm.position().y, 0.0f);
}

TEST(Physics, HingeLimitsHoldTheAngle) {
  World w;
  auto& anchor = w.box("hip", {0, 5}, {0.2f, 0.2f}, BodyType::Static);
  auto& leg = w.box("leg", {1, 5}, {2, 0.2f}, BodyType::Dynamic);
  auto& hinge = anchor.addComponent<HingeJoint2D>();
  // The limits are set while the hinge has no body to hold yet, so the joint made afterwards must
  // take them over.
  hinge.setLimits(true, -30, 30);
  hinge.setConnectedBody(leg.getComponent<Rigidbody2D>());
  w.frames(120);
  EXPECT_NEAR(hinge.jointAngle(), -30.0f, 1.5f) << "gravity pulls it down to the lower limit";
  EXPECT_NEAR(leg.rotation(), -30.0f, 1.5f);
}

TEST(Physics, HingeMotorTurnsCounterClockwise) {
  World w;
  // Without gravity the motor works only against the arm's inertia, so its speed can be checked to
  // within one degree per second.
  w.physics->setGravity({0, 0});
  auto& anchor = w.box("base", {0, 0}, {0.2f, 0.2f}, BodyType::Static);
  auto& arm = w.box("arm", {1, 0}, {2, 0.2f});
  auto& hinge = anchor.addComponent<HingeJoint2D>();
  hinge.setConnectedBody(arm.getComponent<Rigidbody2D>());
  // Positive means counter-clockwise for a hinge, the reverse of a wheel joint. At 90 degrees per
  // second, 60 frames are one second and turn the arm from 0 to 90.
  hinge.setMotor({90, 1000});
  w.frames(60);
  EXPECT_NEAR(hinge.jointSpeed(), 90.0f, 1.0f);
  EXPECT_NEAR(arm.rotation(), 90.0f, 3.0f);
}

TEST(Physics, JointWaitsForItsBodiesAndComesBackWithThem) {
  World w;
  w.ground();
  auto& chassis = w.box("chassis", {0, 2}, {2, 0.4f});
  auto& wheel = w.object("wheel", {1, 1.4f}, [](GameObject& o) {
    o.addComponent<Rigidbody2D>().setEnabled(false);
    o.addComponent<CircleCollider2D>().setRadius(0.3f);
  });
  auto& joint = chassis.addComponent<WheelJoint2D>();
  joint.setConnectedBody(wheel.getComponent<Rigidbody2D>());
  // The anchor is local to the chassis: (0, 2) plus (1, -0.6) gives (1, 1.4), where the wheel
  // stands.
  joint.setAnchor({1, -0.6f});
  EXPECT_FALSE(joint.connected()) << "the wheel has no body yet";
  wheel.getComponent<Rigidbody2D>()->setEnabled(true);
  // Losing a body must disconnect the joint at once, but its return is only expected after a frame
  // has run.
  w.frames(1);
  EXPECT_TRUE(joint.connected());
  // The wheel's body goes away and comes back: so does the joint.
  wheel.getComponent<Rigidbody2D>()->setEnabled(false);
  EXPECT_FALSE(joint.connected());
  wheel.getComponent<Rigidbody2D>()->setEnabled(true);
  w.frames(1);
  EXPECT_TRUE(joint.connected());
  // A destroyed wheel leaves the joint waiting, and nothing dangling.
  w.engine.destroyImmediate(wheel);
  // The wheel reference is dead from here on; only the joint may still be asked.
  EXPECT_FALSE(joint.connected());
  w.frames(5);
  EXPECT_FALSE(joint.connected());
}

TEST(Physics, AJointConnectedAfterItWasEnabledIsMadeOnce) {
  World w;
  auto& a = w.box("a", {0, 0}, {1, 1}, BodyType::Static);
  auto& b = w.box("b", {2, 0}, {1, 1});
  auto& hinge = a.addComponent<HingeJoint2D>();  // waits: nothing to connect to yet
  hinge.setAnchor({1, 0});
  hinge.setConnectedBody(b.getComponent<Rigidbody2D>());
  w.frames(3);
  // The count is taken from the Box2D world, because a second joint would act on the bodies
  // without showing in the component.
  EXPECT_EQ(w.physics->box2d().GetJointCount(), 1);
  hinge.setLimits(true, -10, 10);
  hinge.setAnchor({1, 0.1f});
  w.frames(3);
  EXPECT_EQ(w.physics->box2d().GetJointCount(), 1) << "changing it remakes it, never adds a second";
}

TEST(Physics, JointWithoutItsOwnBodySaysSo) {
  World w;
  auto& wheel = w.ball("wheel", {0, 0}, 0.3f);
  // The capture starts before the object is made, so it catches the message whether it comes
  // during setup or in a later frame.
  LogCapture log;
  auto& o = w.object("loose", {0, 1}, [&](GameObject& obj) {
    obj.addComponent<WheelJoint2D>().setConnectedBody(wheel.getComponent<Rigidbody2D>());
  });
  w.frames(2);
  EXPECT_FALSE(o.getComponent<WheelJoint2D>()->connected());
  EXPECT_TRUE(log.contains("loose WheelJoint2D: needs a Rigidbody2D on its own object"));
}

TEST(Physics, RigidSuspensionHoldsTheWheelAtItsAnchor) {
  World w;
  w.ground();
  Vehicle v = makeVehicle(w, {0, 1.1f});
  v.back->setSuspension(0, 0, 90);
  v.front->setSuspension(0, 0, 90);
  w.frames(120);
  EXPECT_NEAR(v.back->jointTranslation(), 0.0f, 0.01f);
  EXPECT_NEAR(v.body().position().y, 1.0f, 0.03f);
}

// The game's constants on vehicles of the masses the content may choose: nothing breaks.
struct ExtremeCase {
  // This becomes the end of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  float chassisMass, wheelMass;
};

class GameConstants : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(GameConstants, NoNaNAndNoTunnelling) {
  const ExtremeCase& c = GetParam();
  World w;
  // Hills: a terrain chain with slopes, bumps and a drop.
  w.object("ground", {0, 0}, [](GameObject& o) {
    std::vector<Vec2> pts;
    // The loop includes 2000, giving 2001 points half a metre apart from x -20 to 980, the same
    // range in which the wheels are checked for sinking.
    for (int i = 0; i <= 2000; ++i) {
      const float x = -20.0f + static_cast<float>(i) * 0.5f;
      pts.push_back({x, 3 * std::sin(x * 0.05f) + 0.6f * std::sin(x * 0.7f)});
    }
    o.addComponent<EdgeCollider2D>().setPoints(pts);
  });
  Vehicle v = makeVehicle(w, {0, 4}, c.chassisMass, c.wheelMass);
  w.frames(30);
  // This must stay the same formula as the terrain points. The chain runs straight between them,
  // but at this spacing it strays from the curve by less than a centimetre.
  auto groundAt = [](float x) { return 3 * std::sin(x * 0.05f) + 0.6f * std::sin(x * 0.7f); };
  int k = 0;
  float travelled = 0;
  for (int frame = 0; frame < 900; ++frame) {
    // Gas with the ramp (2001 and up), a bomb's push now and then, and idle pauses.
    if (frame % 300 < 240) {
      // The speed is three times the ramp: 6003 on the first frame of a stretch and 6720 on its
      // 240th. The 60 idle frames reset k, so the next stretch starts at 6003 again.
      v.setMotor(static_cast<float>(2000 + ++k) * 3, 600000);
    } else {
      k = 0;
      v.setMotor(0, 10000);
    }
    // This happens six times, at frames 75, 225, 375 and so on to 825, each within a stretch of
    // gas, and pushes against the drive.
    if (frame % 150 == 75) v.body().addForce({-40000000, 0});
    w.frames(1);
    // The farthest distance on either side of the start counts, since a push can throw the vehicle
    // back again.
    travelled = std::max(travelled, std::fabs(v.body().position().x));
    for (GameObject* part : {v.chassis, v.backWheel, v.frontWheel}) {
      auto& rb = *part->getComponent<Rigidbody2D>();
      ASSERT_TRUE(finite(rb.position()) && finite(rb.velocity()) && std::isfinite(rb.angularVelocity()))
          << part->name() << " at frame " << frame;
      ASSERT_TRUE(finite(part->position().xy())) << part->name() << " at frame " << frame;
    }
    for (GameObject* wheel : {v.backWheel, v.frontWheel}) {
      const Vec2 p = wheel->getComponent<Rigidbody2D>()->position();
      // Its centre stays a radius (less Box2D's slop) above the ground under it.
      if (p.x > -20 && p.x < 980) {
        ASSERT_GT(p.y, groundAt(p.x) + 0.3f) << wheel->name() << " sank at frame " << frame;
      }
    }
  }
  EXPECT_GT(travelled, 20.0f) << "it was driven, not left standing";
}

// The same push acts on every mass: 40000000 N on a 300 kg chassis alone would be about 133000
// m/s², on 35000 kg about 1140.
INSTANTIATE_TEST_SUITE_P(Physics, GameConstants,
                         ::testing::Values(ExtremeCase{"Light", 300, 15}, ExtremeCase{"Car", 1500, 60},
                                           ExtremeCase{"Heavy", 35000, 1500}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Physics, DestroyCarWithTenMillionNewtonMetresStaysFinite) {
  // The vehicles' DestroyCar: every joint disabled, then a motor of 10000000 N·m set.
  World w;
  w.ground();
  Vehicle v = makeVehicle(w, {0, 1.1f});
  w.frames(30);
  v.back->setEnabled(false);
  v.front->setEnabled(false);
  // The motor is set after both joints are disabled, so the huge torque must have nothing to act
  // on.
  v.setMotor(0, 10000000);
  w.frames(120);
  EXPECT_TRUE(finite(v.body().position()));
  // The ground is at 0, so a wheel centre below -0.1 can only mean that the wheel went through it.
  EXPECT_GT(v.backWheel->position().y, -0.1f);
}
