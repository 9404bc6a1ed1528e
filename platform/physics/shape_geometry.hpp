#pragma once
// Collider geometry: where a collider's points land in the frame of its body, and the rules a shape
// must meet before Box2D is given it (Box2D itself would silently replace a bad polygon with a box).
#include <box2d/b2_shape.h>

#include <span>
#include <string>

#include "platform/core/math.hpp"
#include "platform/core/result.hpp"

namespace engine::physics {

// Maps points of a collider's object (its local space, before scale) into the frame of the body it
// belongs to: scale, then rotate, then move.
struct ShapeFrame {
  Vec2 position;
  float cosine = 1, sine = 0;
  Vec2 scale{1, 1};

  static ShapeFrame make(Vec2 position, float rotationDegrees, Vec2 scale);
  Vec2 apply(Vec2 local) const {
    const Vec2 s{local.x * scale.x, local.y * scale.y};
    return {position.x + cosine * s.x - sine * s.y, position.y + sine * s.x + cosine * s.y};
  }
  // A length of the collider's object (a radius) in metres: scaled by the larger scale axis.
  float length(float local) const;
  bool mirrored() const { return scale.x * scale.y < 0; }
};

// Receives the Box2D shapes a collider is made of; densityFactor scales the collider's density for
// pieces that overlap (a capsule's end discs).
class ShapeSink {
 public:
  virtual ~ShapeSink() = default;
  virtual void add(const b2Shape& shape, float densityFactor) = 0;
};

// Box2D refuses points closer than this (it welds them).
float minimumPointSpacing();

// A convex polygon of 3 to 8 points in either winding, no two points closer than Box2D's spacing,
// no three in a line. The message names the offending points by index.
Result<void> checkConvexPolygon(std::span<const Vec2> points);
// An edge chain of at least 2 points (3 for a closed loop) with no two neighbours closer than Box2D's
// spacing.
Result<void> checkChain(std::span<const Vec2> points, bool loop);
// A value greater than zero, e.g. `radius must be greater than 0, got -1`.
Result<void> checkPositive(const char* what, float value);

// Twice the signed area (positive when the points run counter-clockwise).
float signedArea2(std::span<const Vec2> points);

std::string formatPoint(Vec2 p);

}  // namespace engine::physics
