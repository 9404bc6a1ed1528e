#pragma once
// A pin between two bodies (a ragdoll's elbow, a driver's seat): sits on one body, connectedBody is
// the other. Angles are the connected body's turn relative to this one, in degrees counter-clockwise
// from how they stood when the joint was made; a positive motor speed turns it counter-clockwise.
#include "platform/physics/joint2d.hpp"

namespace engine {

class HingeJoint2D : public Joint2D {
 public:
  bool useLimits() const { return useLimits_; }
  float lowerAngle() const { return lowerAngle_; }
  float upperAngle() const { return upperAngle_; }
  void setLimits(bool on, float lowerDegrees, float upperDegrees);

  JointMotor2D motor() const { return motor_; }
  void setMotor(JointMotor2D motor);
  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool on);

  float jointAngle() const;  // degrees
  float jointSpeed() const;  // degrees per second

  Result<void> checkValues() const;

 protected:
  const char* kindName() const override { return "HingeJoint2D"; }
  b2Joint* create(b2World& world, b2Body* own, b2Body* other, const b2Vec2& localA, const b2Vec2& localB) override;

 private:
  friend struct PhysicsRegistration;
  bool useLimits_ = false;
  float lowerAngle_ = 0;
  float upperAngle_ = 0;
  JointMotor2D motor_{};
  bool useMotor_ = false;
  float referenceAngle_ = 0;  // radians, fixed when the hinge is first made
  bool referenceSet_ = false;
};

}  // namespace engine
