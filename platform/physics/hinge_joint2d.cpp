/*
 * Runs a Box2D revolute joint from settings kept in degrees. Each setter stores its values and, if
 * a joint exists, passes them straight to it without a rebuild; create fills a new joint's
 * definition from the same fields, so changes made while there is no joint are not lost. Angles
 * and speeds turn into radians on the way to Box2D and back into degrees when read.
 */
#include "platform/physics/hinge_joint2d.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <cstdio>

#include "platform/core/log.hpp"

namespace engine {

void HingeJoint2D::setLimits(bool on, float lowerDegrees, float upperDegrees) {
  // A refused call changes nothing, not even the on flag: (true, 30, -30) leaves the old limits in
  // force. Box2D itself requires the lower limit not to exceed the upper.
  if (!std::isfinite(lowerDegrees) || !std::isfinite(upperDegrees) || lowerDegrees > upperDegrees) {
    Log::line("physics: hinge limits need finite angles with the lower one first; ignored");
    return;
  }
  useLimits_ = on;
  lowerAngle_ = lowerDegrees;
  upperAngle_ = upperDegrees;
  if (auto* j = static_cast<b2RevoluteJoint*>(box2dJoint())) {
    j->EnableLimit(on);
    j->SetLimits(lowerDegrees * kDegToRad, upperDegrees * kDegToRad);
  }
}

void HingeJoint2D::setMotor(JointMotor2D motor) {
  if (!std::isfinite(motor.motorSpeed) || !std::isfinite(motor.maxMotorTorque)) {
    Log::line("physics: a hinge motor needs finite numbers; ignored");
    return;
  }
  // Torque is only a strength, so -50 is stored as 50; the sign of motorSpeed sets the direction.
  motor.maxMotorTorque = std::fabs(motor.maxMotorTorque);
  motor_ = motor;
  // Giving a motor also switches it on. To keep the values but stop it, call setUseMotor(false)
  // afterwards.
  useMotor_ = true;
  if (auto* j = static_cast<b2RevoluteJoint*>(box2dJoint())) {
    j->EnableMotor(true);
    j->SetMotorSpeed(motor_.motorSpeed * kDegToRad);
    j->SetMaxMotorTorque(motor_.maxMotorTorque);
  }
}

void HingeJoint2D::setUseMotor(bool on) {
  useMotor_ = on;
  if (auto* j = static_cast<b2RevoluteJoint*>(box2dJoint())) j->EnableMotor(on);
}

float HingeJoint2D::jointAngle() const {
  auto* j = static_cast<const b2RevoluteJoint*>(box2dJoint());
  // 0 is also what a hinge without a joint reports; connected() tells the two apart.
  return j ? j->GetJointAngle() * kRadToDeg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  auto* j = static_cast<const b2RevoluteJoint*>(box2dJoint());
  return j ? j->GetJointSpeed() * kRadToDeg : 0.0f;
}

Result<void> HingeJoint2D::checkValues() const {
  if (useLimits_ && lowerAngle_ > upperAngle_) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "lowerAngle (%g) is above upperAngle (%g)", static_cast<double>(lowerAngle_),
                  static_cast<double>(upperAngle_));
    return fail(buf);
  }
  if (!(motor_.maxMotorTorque >= 0)) return fail("maxMotorTorque must be 0 or more");
  return checkConnection();
}

b2Joint* HingeJoint2D::create(b2World& world, b2Body* own, b2Body* other, const b2Vec2& localA, const b2Vec2& localB) {
  b2RevoluteJointDef def;
  def.bodyA = own;
  def.bodyB = other;
  def.localAnchorA = localA;
  def.localAnchorB = localB;
  // Angles count from how the two stood when the hinge was first made.
  if (!referenceSet_) {
    // Kept when the joint is made again, so limits keep their meaning. Bodies first hinged at 0
    // and 90 degrees store a quarter turn; if the joint is remade with the second at 120,
    // jointAngle reads 30, not 0.
    referenceAngle_ = other->GetAngle() - own->GetAngle();
    referenceSet_ = true;
  }
  def.referenceAngle = referenceAngle_;
  def.enableLimit = useLimits_;
  def.lowerAngle = lowerAngle_ * kDegToRad;
  def.upperAngle = upperAngle_ * kDegToRad;
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * kDegToRad;
  def.maxMotorTorque = motor_.maxMotorTorque;
  def.collideConnected = collideConnected();
  return world.CreateJoint(&def);
}

}  // namespace engine
