/*
 * Keeps a collider's settings and carries each change to its Box2D fixtures. Friction, bounciness
 * and filter changes are written to the existing fixtures, while shape, density and trigger
 * changes go back through PhysicsWorld::attachCollider. world_ is set in onEnable and cleared in
 * onDisable; while it is null and there are no fixtures, a setter only stores its value.
 */
#include "platform/physics/collider2d.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/body_record.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace engine {

namespace {
// Runs before the setters clamp, because std::max would let infinity through and std::clamp would
// let NaN through.
bool finiteValue(float v, const char* what) {
  if (std::isfinite(v)) return true;
  Log::line(std::string("physics: a collider's ") + what + " must be a finite number; ignored");
  return false;
}

// Contacts mix the two sides' friction and bounciness when they start: tell the ones that exist.
template <class F>
void forEachContactOf(const std::vector<b2Fixture*>& fixtures, F&& f) {
  if (fixtures.empty()) return;
  // Takes all the fixtures to be on one body, so the first one's contact list covers them all.
  for (b2ContactEdge* ce = fixtures.front()->GetBody()->GetContactList(); ce; ce = ce->next)
    for (b2Fixture* mine : fixtures)
      if (ce->contact->GetFixtureA() == mine || ce->contact->GetFixtureB() == mine) {
        f(*ce->contact);
        break;
      }
}
}  // namespace

void Collider2D::setOffset(Vec2 offset) {
  if (!finiteValue(offset.x, "offset") || !finiteValue(offset.y, "offset")) return;
  offset_ = offset;
  shapeChanged();
}

void Collider2D::setFriction(float friction) {
  if (!finiteValue(friction, "friction")) return;
  friction_ = std::max(0.0f, friction);
  for (b2Fixture* f : fixtures_) f->SetFriction(friction_);
  // Must follow SetFriction, since the reset mixes again from the fixtures' current values: by
  // Box2D's default rule 0.4 against 0.9 gives sqrt(0.36) = 0.6.
  forEachContactOf(fixtures_, [](b2Contact& c) { c.ResetFriction(); });
}

void Collider2D::setBounciness(float bounciness) {
  if (!finiteValue(bounciness, "bounciness")) return;
  bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
  for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness_);
  forEachContactOf(fixtures_, [](b2Contact& c) { c.ResetRestitution(); });
}

void Collider2D::setDensity(float density) {
  if (!finiteValue(density, "density")) return;
  density_ = std::max(0.0f, density);
  // Rebuilds rather than calling SetDensity: buildShapes gives the sink a density factor for each
  // shape, which a plain density_ would lose, and Box2D leaves the body's mass stale until it is
  // recomputed.
  shapeChanged();
}

void Collider2D::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (world_) world_->attachCollider(*this);
}

void Collider2D::setLayer(int layer) {
  if (layer < 0 || layer >= PhysicsWorld::kLayerCount) {
    Log::line("physics: a collider's layer must be 0.." + std::to_string(PhysicsWorld::kLayerCount - 1) + ", got " +
              std::to_string(layer) + "; ignored");
    return;
  }
  layer_ = layer;
  // The layer is not part of b2Filter, so no fixture data changes; Refilter makes Box2D judge the
  // existing and possible pairs again.
  for (b2Fixture* f : fixtures_) f->Refilter();
}

void Collider2D::setGroup(int group) {
  group_ = group;
  for (b2Fixture* f : fixtures_) f->Refilter();
}

void Collider2D::setCategory(int category) {
  if (category < 0 || category >= PhysicsWorld::kLayerCount) {
    Log::line("physics: a collider's category must be 0.." + std::to_string(PhysicsWorld::kLayerCount - 1) + ", got " +
              std::to_string(category) + "; ignored");
    return;
  }
  category_ = category;
  // SetFilterData refilters by itself, so no separate Refilter is needed.
  for (b2Fixture* f : fixtures_) f->SetFilterData(filterData());
}

void Collider2D::setCollidesWith(std::uint16_t mask) {
  collidesWith_.bits = mask;
  for (b2Fixture* f : fixtures_) f->SetFilterData(filterData());
}

b2Filter Collider2D::filterData() const {
  b2Filter filter;
  // Category 3 gives the bit 0x0008; a value out of range falls back to category 0, as shifting by
  // a negative count is undefined.
  const bool known = category_ >= 0 && category_ < PhysicsWorld::kLayerCount;  // content checks it before
  filter.categoryBits = static_cast<std::uint16_t>(1u << (known ? category_ : 0));
  filter.maskBits = collidesWith_.bits;
  return filter;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return attached_ ? attached_->rigidbody : nullptr;
}

void Collider2D::refresh() {
  shapeChanged();
}

void Collider2D::shapeChanged() {
  // Setters store the new value before calling this, because buildShapes reads the members.
  if (world_) world_->attachCollider(*this, true);
}

// Refuses what the setters would correct: setFriction(-1) stores 0, but a stored -1 fails here.
// Only the first problem found is reported.
Result<void> Collider2D::checkShape() const {
  auto bad = [](const char* what, float v, const char* rule) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s must be %s, got %g", what, rule, static_cast<double>(v));
    return fail(buf);
  };
  // Written as a negated test so that NaN fails too; friction_ < 0 would be false for it.
  if (!(friction_ >= 0)) return bad("friction", friction_, "0 or more");
  if (!(bounciness_ >= 0 && bounciness_ <= 1)) return bad("bounciness", bounciness_, "between 0 and 1");
  if (!(density_ >= 0)) return bad("density", density_, "0 or more");
  if (layer_ < 0 || layer_ >= PhysicsWorld::kLayerCount)
    return fail("layer must be 0.." + std::to_string(PhysicsWorld::kLayerCount - 1) + ", got " +
                std::to_string(layer_));
  if (category_ < 0 || category_ >= PhysicsWorld::kLayerCount)
    return fail("category must be 0.." + std::to_string(PhysicsWorld::kLayerCount - 1) + ", got " +
                std::to_string(category_));
  return checkOwnShape();
}

void Collider2D::onEnable() {
  world_ = engine().system<PhysicsWorld>();
  if (!world_) {
    if (!reportedError_)
      Log::line("physics: " + gameObject().path() + " has a collider but the engine has no PhysicsWorld");
    reportedError_ = true;
    return;
  }
  // Zero means not numbered yet, so a collider keeps its number when it is disabled and enabled
  // again.
  if (id_ == 0) id_ = world_->nextColliderId_++;
  world_->attachCollider(*this);
}

void Collider2D::onDisable() {
  if (!world_) return;
  world_->detachCollider(*this);
  // Makes a second call do nothing, so onDestroy can follow an earlier onDisable without detaching
  // twice.
  world_ = nullptr;
}

void Collider2D::onDestroy() {
  onDisable();
}

}  // namespace engine
