#pragma once
// What the physics world keeps for each Box2D body it made: the body, the component and object it
// stands for, and the transform as last exchanged with the object (to tell when game code moved it).
// The fields read every step come first: the exchange walks every record once a step.
#include <box2d/b2_body.h>

#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

class GameObject;
class Rigidbody2D;
class Collider2D;

namespace physics {

// The local pose of one object on the way from a body's object up to its parent body's object.
struct TransformLink {
  const GameObject* object = nullptr;
  Vec3 position;
  float rotation = 0;
  Vec3 scale;
};

struct BodyRecord {
  GameObject* object = nullptr;
  struct BodyRecord* parentBody = nullptr;  // the nearest body above this one in the hierarchy
  b2Body* body = nullptr;
  std::uint64_t movedPass = 0;     // the last exchange or write-back pass that moved its object
  std::uint64_t rescaledPass = 0;  // the last exchange that found its scale changed
  b2Vec2 lastPosition{0, 0};       // pose last exchanged with the transform
  float lastAngle = 0;
  int linkCount = 0;
  bool deepChain = false;
  bool followNext = false;  // its place in the hierarchy changed: take the transform at the next exchange
  bool wheel = false;       // the wheel of a wheel joint: always continuous
  bool reportedBadPose = false;
  // The local poses from the object up to (not including) the parent body's object, whose own
  // record covers the rest. Deeper chains than this are compared by world pose.
  static constexpr int kLinks = 4;
  TransformLink links[kLinks];

  Rigidbody2D* rigidbody = nullptr;  // null: the static body of a collider with no Rigidbody2D above it
  std::uint64_t sequence = 0;        // creation order: ties in the update order are broken by it
  int depth = 0;                     // ancestors of the object; parents are written back before children
  Vec2 exchangedPosition;            // the object's world pose at the last exchange (deep chains only)
  float exchangedRotation = 0;
  std::vector<Collider2D*> colliders;
  b2Vec2 pendingForce{0, 0};  // forces added for the step numbered forceStep
  std::uint64_t forceStep = 0;
};

}  // namespace physics
}  // namespace engine
