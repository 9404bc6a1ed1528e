/*
 * Implements the object's place in the tree, its active state and its transform. Only local
 * position, rotation and scale are stored; world values are worked out through the parent chain at
 * the time of asking, so moving a parent needs no update of its children. Changes of activity or
 * parent are reported to the engine when the object is live, with the flags arranged so that the
 * engine sees the subtree as active during the call. Parents own their children through shared
 * pointers, while the link back up is a plain pointer.
 */
#include "platform/core/game_object.hpp"

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/tag_census.hpp"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), census_(engine.tagCensus()), name_(std::move(name)) {
  // Each object is counted under its current tag from construction to destruction, so setTag must
  // take the old tag out before adding the new one.
  census_->add(tag_);
}

GameObject::~GameObject() {
  census_->remove(tag_);
}

void GameObject::setTag(std::string tag) {
  census_->remove(tag_);
  tag_ = std::move(tag);
  census_->add(tag_);
}

bool GameObject::isGone(const Component& c) {
  return c.destroyed();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return !destroyed_;
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_ || destroyed_) return;
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  if (!active) {
    // Leaving is announced before the flag changes and arriving after it, because the engine skips
    // objects that do not read as active. Below an inactive parent only the flag changes.
    if (live_ && parentActive) engine_->objectDeactivating(*this);
    activeSelf_ = false;
  } else {
    activeSelf_ = true;
    if (live_ && parentActive) engine_->objectActivated(*this);
  }
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

void GameObject::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& s) { return s.get() == this; });
  // This may release the last owner of the object, so callers hold a shared pointer to it first.
  if (it != siblings.end()) siblings.erase(it);
  parent_ = nullptr;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
  if (newParent == parent_ || newParent == this) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose must be read before the parent changes, since it is derived from the parent
  // chain.
  const Vec3 worldPos = position();
  const float worldRot = rotation();
  const bool wasActive = activeInHierarchy();
  auto self = shared_from_this();
  if (parent_) {
    detachFromParent();
  } else if (live_) {
    engine_->takeRoot(*this);
  }
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(self);
  } else if (live_) {
    engine_->adopt(self);
  }
  // Scale is not compensated, so the object may change size under a scaled parent. Without
  // keepWorldPose the local values stay and the object moves with its new parent.
  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
  if (live_) {
    const bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) {
      // Flip the flags around the notification so the subtree reads as it was while it is told.
      activeSelf_ = true;
      auto* p = parent_;
      // Cuts off the inactive new parent for the duration of the call; otherwise
      // activeInHierarchy() would be false and no component would be disabled.
      parent_ = nullptr;
      engine_->objectDeactivating(*this);
      parent_ = p;
    } else if (!wasActive && nowActive) {
      engine_->objectActivated(*this);
    }
  }
}

GameObject* GameObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::find(std::string_view slashPath) const {
  const GameObject* current = this;
  while (!slashPath.empty() && current) {
    const auto slash = slashPath.find('/');
    const std::string_view part = slashPath.substr(0, slash);
    slashPath = slash == std::string_view::npos ? std::string_view{} : slashPath.substr(slash + 1);
    // Skips empty parts, so "A//B" equals "A/B" and an empty path yields this object. At each
    // level the first living child with the name is taken, without trying later namesakes.
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (auto& c : current->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c.get();
        break;
      }
    current = next;
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::path() const {
  std::string out = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) out = o->name_ + "/" + out;
  return out;
}

Vec3 GameObject::position() const {
  if (!parent_) return localPosition_;
  // The parent's scale, rotation and position apply to x and y, while z is simply added up.
  const Vec2 p = parent_->transformPoint(localPosition_.xy());
  return {p, parent_->position().z + localPosition_.z};
}

void GameObject::setPosition(Vec3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  const Vec2 p = parent_->inverseTransformPoint(world.xy());
  localPosition_ = {p, world.z - parent_->position().z};
}

// The sum is not wrapped: 270 under a parent at 180 reads as 450.
float GameObject::rotation() const {
  float r = localRotation_;
  for (const GameObject* o = parent_; o; o = o->parent_) r += o->localRotation_;
  return r;
}

void GameObject::setRotation(float worldDegrees) {
  localRotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

// Multiplies scales per axis and ignores rotations between the levels.
Vec2 GameObject::lossyScale() const {
  Vec2 s = localScale_.xy();
  for (const GameObject* o = parent_; o; o = o->parent_) s = {s.x * o->localScale_.x, s.y * o->localScale_.y};
  return s;
}

Vec2 GameObject::transformPoint(Vec2 local) const {
  const Vec2 s = lossyScale();
  const Vec2 p = position().xy();
  // Scales, then rotates, then moves: with scale 2, rotation 90 and position (10, 0), the point
  // (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
  return p + rotateDeg({local.x * s.x, local.y * s.y}, rotation());
}

Vec2 GameObject::inverseTransformPoint(Vec2 world) const {
  const Vec2 s = lossyScale();
  const Vec2 r = rotateDeg(world - position().xy(), -rotation());
  // Undoes transformPoint in reverse order. An axis with zero scale cannot be inverted and yields
  // 0 instead of dividing by zero.
  return {s.x != 0 ? r.x / s.x : 0.0f, s.y != 0 ? r.y / s.y : 0.0f};
}

Component& GameObject::attach(std::shared_ptr<Component> component) {
  component->object_ = this;
  components_.push_back(component);
  // A remembered lookup, even an empty one, would hide the new component, so this comes before the
  // engine can run its awake().
  forgetLookups();
  Component& c = *component;
  // On an object still being built the component just waits; makeLive wakes it later together with
  // the others.
  if (live_) engine_->componentAttached(c);
  return c;
}

}  // namespace engine
