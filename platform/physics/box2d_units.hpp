#pragma once
// Conversions between the engine's values (Vec2, degrees counter-clockwise) and Box2D's (b2Vec2,
// radians counter-clockwise). Lengths are metres on both sides.
#include <box2d/b2_math.h>

#include <cmath>

#include "platform/core/math.hpp"

namespace engine::physics {

inline b2Vec2 toB2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 fromB2(const b2Vec2& v) {
  return {v.x, v.y};
}
inline bool finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool finite(const b2Vec2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace engine::physics
