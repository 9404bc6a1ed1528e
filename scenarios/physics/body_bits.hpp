#pragma once
// A world's bodies as bits: every pose and velocity in Box2D's own body order, so that two runs,
// or the engine and bare Box2D, can be compared exactly rather than within a tolerance.
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace physics_scenarios {

inline void appendBits(std::vector<std::uint32_t>& out, float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  out.push_back(u);
}

inline void appendBodyBits(std::vector<std::uint32_t>& out, const b2World& world) {
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    appendBits(out, b->GetPosition().x);
    appendBits(out, b->GetPosition().y);
    appendBits(out, b->GetAngle());
    appendBits(out, b->GetLinearVelocity().x);
    appendBits(out, b->GetLinearVelocity().y);
    appendBits(out, b->GetAngularVelocity());
  }
}

}  // namespace physics_scenarios
