/*
 * Stores a wheel's motor and suspension settings and passes them to the Box2D joint while one
 * exists. Setters write the fields first, so values set without a joint are picked up when create
 * builds one. The motor and axis go into the joint's definition, but the spring and limits need
 * the finished joint and follow through applySpring. Speeds change sign on the way in and on the
 * way out.
 */
#include "platform/physics/wheel_joint2d.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <cstdio>

#include "platform/core/log.hpp"

namespace engine {

namespace {
// The motor's convention is clockwise-positive (rolling to +x); Box2D's is counter-clockwise.
float toBox2dSpeed(float degreesPerSecond) {
  // 360 degrees per second becomes about -6.28 radians per second.
  return -degreesPerSecond * kDegToRad;
}
}  // namespace

void WheelJoint2D::setMotor(JointMotor2D motor) {
  if (!std::isfinite(motor.motorSpeed) || !std::isfinite(motor.maxMotorTorque)) {
    Log::line("physics: a wheel motor needs finite numbers; ignored");
    return;
  }
  // Direction comes from the speed's sign alone, so a torque of -5 is kept as 5.
  motor.maxMotorTorque = std::fabs(motor.maxMotorTorque);
  motor_ = motor;
  useMotor_ = true;
  if (auto* j = static_cast<b2WheelJoint*>(box2dJoint())) {
    j->EnableMotor(true);
    j->SetMotorSpeed(toBox2dSpeed(motor_.motorSpeed));
    j->SetMaxMotorTorque(motor_.maxMotorTorque);
  }
}

void WheelJoint2D::setUseMotor(bool on) {
  // Speed and torque stay stored while the motor is off, so switching it on again resumes them.
  useMotor_ = on;
  if (auto* j = static_cast<b2WheelJoint*>(box2dJoint())) j->EnableMotor(on);
}

void WheelJoint2D::setSuspension(float frequencyHz, float dampingRatio, float angleDegrees) {
  if (!std::isfinite(frequencyHz) || !std::isfinite(dampingRatio) || !std::isfinite(angleDegrees) || frequencyHz < 0 ||
      dampingRatio < 0) {
    Log::line("physics: a wheel suspension needs a frequency and damping ratio of 0 or more; ignored");
    return;
  }
  // Must be compared before the field is overwritten. The test is on the number, so going from 90
  // to 450 rebuilds the joint although the axis is the same.
  const bool axisChanged = angleDegrees != suspensionAngle_;
  frequency_ = frequencyHz;
  dampingRatio_ = dampingRatio;
  suspensionAngle_ = angleDegrees;
  if (axisChanged)
    rebuild();  // Box2D fixes the axis when the joint is made
  else
    applySpring();
}

float WheelJoint2D::jointSpeed() const {
  auto* j = static_cast<const b2WheelJoint*>(box2dJoint());
  return j ? -j->GetJointAngularSpeed() * kRadToDeg : 0.0f;
}

float WheelJoint2D::jointTranslation() const {
  auto* j = static_cast<const b2WheelJoint*>(box2dJoint());
  return j ? j->GetJointTranslation() : 0.0f;
}

Result<void> WheelJoint2D::checkValues() const {
  auto bad = [](const char* what, float v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s must be 0 or more, got %g", what, static_cast<double>(v));
    return fail(buf);
  };
  // Written as a negated comparison so that NaN is refused as well; `frequency_ < 0` would let it
  // through.
  if (!(frequency_ >= 0)) return bad("suspensionFrequency", frequency_);
  if (!(dampingRatio_ >= 0)) return bad("suspensionDampingRatio", dampingRatio_);
  if (!(motor_.maxMotorTorque >= 0)) return bad("maxMotorTorque", motor_.maxMotorTorque);
  // Equal limits are accepted, and reversed ones matter only while limits are in use.
  if (useLimits_ && lowerTranslation_ > upperTranslation_) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "lowerTranslation (%g) is above upperTranslation (%g)",
                  static_cast<double>(lowerTranslation_), static_cast<double>(upperTranslation_));
    return fail(buf);
  }
  return checkConnection();
}

void WheelJoint2D::applySpring() {
  auto* j = static_cast<b2WheelJoint*>(box2dJoint());
  if (!j) return;
  if (frequency_ > 0) {
    float stiffness = 0, damping = 0;
    // Stiffness and damping depend on both bodies' masses, so the same frequency gives other
    // numbers after a mass change and this has to run again.
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
    // Set even when limits are unused, to release the 0 to 0 limit that the rigid branch may have
    // left on.
    j->EnableLimit(useLimits_);
    if (useLimits_) j->SetLimits(lowerTranslation_, upperTranslation_);
  } else {
    // No spring: the wheel is held at its anchor.
    j->SetStiffness(0);
    j->SetDamping(0);
    // Zero stiffness alone would let the wheel slide freely; the limit with both ends at 0 is what
    // pins it.
    j->EnableLimit(true);
    j->SetLimits(0, 0);
  }
}

b2Joint* WheelJoint2D::create(b2World& world, b2Body* own, b2Body* other, const b2Vec2& localA, const b2Vec2& localB) {
  b2WheelJointDef def;
  // The own body is A, so the axis below is fixed in its frame and turns with it.
  def.bodyA = own;
  def.bodyB = other;
  def.localAnchorA = localA;
  def.localAnchorB = localB;
  // Right angles exactly: cos(90°) in floats is not 0, and the axis would lean a little.
  const float quarterTurns = suspensionAngle_ / 90;
  if (quarterTurns == std::floor(quarterTurns)) {
    static constexpr float kX[] = {1, 0, -1, 0}, kY[] = {0, 1, 0, -1};
    // Adding 4 before the second modulo keeps the index in 0 to 3 for negative angles: -90 gives
    // -1, then 3, the axis (0, -1); 450 gives 5, then 1, the axis (0, 1).
    const int q = static_cast<int>(((static_cast<long long>(quarterTurns) % 4) + 4) % 4);
    def.localAxisA.Set(kX[q], kY[q]);
  } else {
    const float axis = suspensionAngle_ * kDegToRad;
    def.localAxisA.Set(std::cos(axis), std::sin(axis));
  }
  def.enableMotor = useMotor_;
  def.motorSpeed = toBox2dSpeed(motor_.motorSpeed);
  def.maxMotorTorque = motor_.maxMotorTorque;
  def.collideConnected = collideConnected();
  // The spring is set once the joint exists (massesChanged), tuned to the two masses.
  return world.CreateJoint(&def);
}

}  // namespace engine
