#pragma once
// The base of every collider: a shape of its object that belongs to the nearest Rigidbody2D at or
// above the object (a compound body), or to a static body of its own when there is none.
// A trigger senses overlaps (onTriggerEnter) and pushes nothing. Shapes follow the object's scale.
//
// The shape is fixed in its body when the collider is enabled: moving a collider's object relative
// to its body later takes effect after refresh() (or disabling and enabling it again).
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/result.hpp"
#include "platform/physics/shape_geometry.hpp"

class b2Fixture;
struct b2Filter;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
struct PhysicsRegistration;
namespace physics {
struct BodyRecord;
}

// The categories a collider touches, one bit each (content writes them as a list of numbers).
struct CategoryMask {
  std::uint16_t bits = 0xffff;
};

class Collider2D : public Component {
 public:
  // Nothing to do per frame (the physics world steps it), so it stays out of the per-frame loop; a
  // class derived from it gets no update() either.
  Collider2D() { skipFrameSteps(); }

  // Where the shape sits in its object's local space, before scale.
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  float friction() const { return friction_; }
  void setFriction(float friction);
  // Restitution 0..1: 0 stops dead, 1 bounces back to the same height.
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);
  // kg per square metre; decides the body's mass when the body's own mass is 0.
  float density() const { return density_; }
  void setDensity(float density);
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  int layer() const { return layer_; }
  void setLayer(int layer);
  int group() const { return group_; }
  void setGroup(int group);
  // Box2D's filter data, kept on every fixture: the collider is of one category 0..15 (default 0) and
  // touches only colliders of the categories in its mask (default all), when theirs takes it too.
  // Pairs refused here are never made, so they cost Box2D nothing after the broad phase.
  int category() const { return category_; }
  void setCategory(int category);
  std::uint16_t collidesWith() const { return collidesWith_.bits; }
  void setCollidesWith(std::uint16_t mask);
  // The category and mask as Box2D holds them on each fixture.
  b2Filter filterData() const;

  // The body it belongs to (null while it is disabled or has no Rigidbody2D above it).
  Rigidbody2D* attachedRigidbody() const;
  // True while it has shapes in the world.
  bool inWorld() const { return !fixtures_.empty(); }
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  // Rebuilds the shapes from the current values and the object's place in its body.
  void refresh();

  // Whether the configured values make a shape; the message says what is wrong.
  Result<void> checkShape() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  // The shapes, in the body's frame.
  virtual Result<void> buildShapes(const physics::ShapeFrame& frame, physics::ShapeSink& sink) const = 0;
  virtual Result<void> checkOwnShape() const = 0;
  // A value of the shape changed: rebuild it if it is in the world.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsRegistration;

  Vec2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0;
  float density_ = 1;
  bool isTrigger_ = false;
  int layer_ = 0;
  int group_ = 0;
  int category_ = 0;
  CategoryMask collidesWith_;

  PhysicsWorld* world_ = nullptr;
  physics::BodyRecord* attached_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  const GameObject* groupScope_ = nullptr;  // the object tree its group applies to
  std::uint32_t id_ = 0;
  bool reportedError_ = false;
};

}  // namespace engine
