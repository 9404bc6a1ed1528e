#pragma once
// Makes the physics components creatable from content: Rigidbody2D, BoxCollider2D, CircleCollider2D,
// PolygonCollider2D, CapsuleCollider2D, EdgeCollider2D, WheelJoint2D and HingeJoint2D.
#include "platform/content/component_registry.hpp"

namespace engine {

void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
