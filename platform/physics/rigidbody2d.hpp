#pragma once
// A physics body for its object: dynamic (moved by forces and contacts), kinematic (moved by its
// velocity only) or static. Colliders on the object and on its children (down to the next
// Rigidbody2D) are its shapes. A dynamic or kinematic body writes its pose to its object after each
// step; moving the object's transform (or teleport) moves the body.
//
// Units: metres, kilograms, seconds; angles in degrees counter-clockwise, angular speeds in degrees
// per second. Values set before the body exists (in content, before the object is live) are used
// when it is made.
#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

class b2Body;

namespace engine {

class PhysicsWorld;
struct PhysicsRegistration;
namespace physics {
struct BodyRecord;
}

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
 public:
  // Nothing to do per frame (the physics world steps it), so it stays out of the per-frame loop; a
  // class derived from it gets no update() either.
  Rigidbody2D() { skipFrameSteps(); }

  BodyType bodyType() const { return bodyType_; }
  // A ragdoll part standing still until it is hit becomes dynamic here and starts to fall.
  void setBodyType(BodyType type);

  // Mass in kilograms. 0 (the default) takes the mass from the colliders' densities and areas;
  // a positive value sets the body's total mass, keeping the shape of its inertia.
  float mass() const;
  void setMass(float kilograms);
  // Moves the centre of mass by this much (in the object's frame) from where the shapes put it: a
  // lower centre keeps a vehicle on its wheels.
  Vec2 centerOfMassOffset() const { return centerOfMassOffset_; }
  void setCenterOfMassOffset(Vec2 offset);

  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);
  float linearDamping() const { return linearDamping_; }
  void setLinearDamping(float damping);
  float angularDamping() const { return angularDamping_; }
  void setAngularDamping(float damping);
  bool fixedRotation() const { return fixedRotation_; }
  void setFixedRotation(bool fixed);
  // Continuous collision against other moving bodies as well as the level (wheels and fast bodies get
  // it on their own).
  bool continuous() const { return continuous_; }
  void setContinuous(bool on);

  Vec2 velocity() const;
  void setVelocity(Vec2 metresPerSecond);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void setAngularVelocity(float degreesPerSecond);

  // A force in world coordinates (newtons) through the centre of mass, taken into account in the next
  // step. Only dynamic bodies are moved by forces.
  void addForce(Vec2 force);
  void addForceAtPosition(Vec2 force, Vec2 worldPoint);
  void addTorque(float newtonMetres);

  // Moves the body and its object to a world position and stops it (the automation driver).
  // Bodies below it in the hierarchy come along and stop too.
  void teleport(Vec2 position);

  // The body's pose as the physics has it.
  Vec2 position() const;
  float rotation() const;
  bool isAwake() const;
  void wakeUp();

  // The Box2D body while the component is enabled, else null.
  b2Body* box2dBody() const;
  PhysicsWorld* world() const { return world_; }

  std::optional<nlohmann::json> displayValue() const override;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsRegistration;

  bool validNumber(float value, const char* what) const;

  BodyType bodyType_ = BodyType::Dynamic;
  float mass_ = 0;
  Vec2 centerOfMassOffset_{};
  float gravityScale_ = 1;
  float linearDamping_ = 0;
  float angularDamping_ = 0.05f;
  bool fixedRotation_ = false;
  bool continuous_ = false;
  bool canSleep_ = true;
  Vec2 velocity_{};  // before the body exists
  float angularVelocity_ = 0;

  PhysicsWorld* world_ = nullptr;
  physics::BodyRecord* record_ = nullptr;
  bool reportedNoWorld_ = false;
};

}  // namespace engine
