#pragma once
// The base of the joints: it sits on an object with a Rigidbody2D and ties that body to a connected
// one. The Box2D joint exists while the component is enabled and both bodies exist; a joint whose
// body goes away (disabled, destroyed) comes back when the body does.
//
// Anchors are in each object's local space (scaled with it). With autoConfigureConnectedAnchor (the
// default) the connected anchor is worked out when the joint is first made, so that the joint holds
// the two bodies where they are at that moment.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/result.hpp"
#include "platform/physics/rigidbody2d.hpp"

class b2Body;
class b2Joint;
class b2World;
struct b2Vec2;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
struct PhysicsRegistration;

// The body a joint connects to, and whether content named one (it is linked once the whole file is
// built, so a check that runs before that asks this).
struct ConnectedBody {
  Ref<Rigidbody2D> body;
  bool named = false;
};

// A motor setting: speed in degrees per second and the largest torque (N·m) it may use to reach it.
struct JointMotor2D {
  float motorSpeed = 0;
  float maxMotorTorque = 10000;
  bool operator==(const JointMotor2D&) const = default;
};

class Joint2D : public Component {
 public:
  // Nothing to do per frame (the physics world steps it), so it stays out of the per-frame loop; a
  // class derived from it gets no update() either.
  Joint2D() { skipFrameSteps(); }

  Rigidbody2D* connectedBody() const { return connected_.body.get(); }
  void setConnectedBody(Rigidbody2D* body);
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 anchor);
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void setConnectedAnchor(Vec2 anchor);
  bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  void setAutoConfigureConnectedAnchor(bool on);
  bool collideConnected() const { return collideConnected_; }
  void setCollideConnected(bool on);

  // True while the Box2D joint exists.
  bool connected() const { return joint_ != nullptr; }
  b2Joint* box2dJoint() const { return joint_; }

  // Content rules: a connected body is named.
  Result<void> checkConnection() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  virtual const char* kindName() const = 0;
  // Makes the Box2D joint between the two bodies with the anchors in their frames.
  virtual b2Joint* create(b2World& world, b2Body* own, b2Body* other, const b2Vec2& localA, const b2Vec2& localB) = 0;
  // Makes the joint again with the current values, if it exists.
  void rebuild();
  // One of the bodies' mass changed (a wheel's spring is tuned to it).
  virtual void massesChanged() {}

 private:
  friend class PhysicsWorld;
  friend struct PhysicsRegistration;

  // Makes the joint if both bodies are there; false if it must wait. Problems (no connected body)
  // are logged once, when asked: code often adds a joint first and connects it next.
  bool tryCreate(bool reportProblems);

  ConnectedBody connected_;
  Vec2 anchor_{};
  Vec2 connectedAnchor_{};
  bool autoConnectedAnchor_ = true;
  bool collideConnected_ = false;

  PhysicsWorld* world_ = nullptr;
  b2Joint* joint_ = nullptr;
  bool resolvedAuto_ = false;  // the connected anchor was worked out once
  bool reportedError_ = false;
};

}  // namespace engine
