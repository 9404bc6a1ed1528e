#pragma once
// The collider shapes: box, circle, convex polygon, capsule, and edge chains for terrain.
#include <vector>

#include "platform/physics/collider2d.hpp"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);

 protected:
  Result<void> buildShapes(const physics::ShapeFrame& frame, physics::ShapeSink& sink) const override;
  Result<void> checkOwnShape() const override;

 private:
  friend struct PhysicsRegistration;
  Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);

 protected:
  Result<void> buildShapes(const physics::ShapeFrame& frame, physics::ShapeSink& sink) const override;
  Result<void> checkOwnShape() const override;

 private:
  friend struct PhysicsRegistration;
  float radius_ = 0.5f;
};

// A convex polygon of 3 to 8 points, in either winding.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);

 protected:
  Result<void> buildShapes(const physics::ShapeFrame& frame, physics::ShapeSink& sink) const override;
  Result<void> checkOwnShape() const override;

 private:
  friend struct PhysicsRegistration;
  std::vector<Vec2> points_;
};

enum class CapsuleDirection { Vertical, Horizontal };

// A box with round ends: `size` is its full width and height; the ends are round along `direction`.
class CapsuleCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);
  CapsuleDirection direction() const { return direction_; }
  void setDirection(CapsuleDirection direction);

 protected:
  Result<void> buildShapes(const physics::ShapeFrame& frame, physics::ShapeSink& sink) const override;
  Result<void> checkOwnShape() const override;

 private:
  friend struct PhysicsRegistration;
  Vec2 size_{0.5f, 1};
  CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

// Which side of an edge chain is solid. Box2D's chains push only from one side; a body on the other
// side passes through.
enum class EdgeSolidSide {
  Auto,     // up for an open chain (terrain), outside for a closed loop
  Up,       // open chains: bodies above it rest on it, whichever way the points run
  Down,     // open chains: a ceiling
  Outside,  // closed loops: solid ground
  Inside,   // closed loops: a container
  AsLaid,   // the right-hand side of the direction the points are laid in (Box2D's own rule)
};

// A chain of straight edges (terrain). Open by default; `loop` closes it.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  EdgeSolidSide solidSide() const { return solidSide_; }
  void setSolidSide(EdgeSolidSide side);

 protected:
  Result<void> buildShapes(const physics::ShapeFrame& frame, physics::ShapeSink& sink) const override;
  Result<void> checkOwnShape() const override;

 private:
  friend struct PhysicsRegistration;
  std::vector<Vec2> points_;
  bool loop_ = false;
  EdgeSolidSide solidSide_ = EdgeSolidSide::Auto;
};

}  // namespace engine
