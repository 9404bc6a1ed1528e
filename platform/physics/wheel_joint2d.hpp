#pragma once
// A wheel on a suspension: sits on the vehicle's body, connectedBody is the wheel. The wheel turns
// freely (or by its motor) and slides along the suspension axis against a spring.
//
// Motor convention: a positive motor speed turns the wheel clockwise on screen, so a wheel on flat
// ground rolls towards +x (levels run left to right). Setting a motor replaces speed and torque
// together and switches the motor on.
#include "platform/physics/joint2d.hpp"

namespace engine {

class WheelJoint2D : public Joint2D {
 public:
  JointMotor2D motor() const { return motor_; }
  void setMotor(JointMotor2D motor);
  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool on);

  // Suspension: spring frequency (Hz; 0 makes it rigid), damping ratio, and the angle of the axis the
  // wheel slides along, in degrees in the body's frame (90: straight up and down).
  float suspensionFrequency() const { return frequency_; }
  float suspensionDampingRatio() const { return dampingRatio_; }
  float suspensionAngle() const { return suspensionAngle_; }
  void setSuspension(float frequencyHz, float dampingRatio, float angleDegrees);

  // The wheel's spin relative to the body, in degrees per second, in the motor's convention
  // (positive: clockwise).
  float jointSpeed() const;
  // How far the wheel sits along the suspension axis from its anchor, in metres.
  float jointTranslation() const;

  Result<void> checkValues() const;

 protected:
  const char* kindName() const override { return "WheelJoint2D"; }
  b2Joint* create(b2World& world, b2Body* own, b2Body* other, const b2Vec2& localA, const b2Vec2& localB) override;
  void massesChanged() override { applySpring(); }

 private:
  friend struct PhysicsRegistration;
  void applySpring();

  JointMotor2D motor_{};
  bool useMotor_ = false;
  float frequency_ = 2;
  float dampingRatio_ = 0.7f;
  float suspensionAngle_ = 90;
  bool useLimits_ = false;
  float lowerTranslation_ = 0;
  float upperTranslation_ = 0;
};

}  // namespace engine
