#pragma once
// Box2D's contact callbacks for one physics world: trigger contacts are only counted and queued here,
// never acted on (the world delivers the queue after the step), and Box2D's goodbyes to joints and
// fixtures it destroyed reach their components. Private to the physics world's sources.
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world_callbacks.h>

#include "platform/core/ref.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/joint2d.hpp"
#include "platform/physics/physics_world.hpp"

namespace engine {
namespace physics {

inline Collider2D* colliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

inline bool involvesTrigger(const b2Contact* c) {
  return c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
}

}  // namespace physics

class PhysicsWorld::ContactHandler : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  explicit ContactHandler(PhysicsWorld& world) : world_(world) {}

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const b2Filter& filterA = fa->GetFilterData();
    const b2Filter& filterB = fb->GetFilterData();
    if ((filterA.maskBits & filterB.categoryBits) == 0 || (filterB.maskBits & filterA.categoryBits) == 0) return false;
    const Collider2D* a = physics::colliderOf(fa);
    const Collider2D* b = physics::colliderOf(fb);
    if (!a || !b) return true;
    if (!world_.layersCollide(a->layer_, b->layer_)) return false;
    return !(a->group_ != 0 && a->group_ == b->group_ && a->groupScope_ == b->groupScope_);
  }

  void BeginContact(b2Contact* contact) override {
    if (!physics::involvesTrigger(contact)) return;
    Collider2D* a = physics::colliderOf(contact->GetFixtureA());
    Collider2D* b = physics::colliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    const std::uint64_t key = pairKey(*a, *b);
    if (world_.touching_[key]++ != 0) return;
    if (world_.resumed_.erase(key) != 0) return;  // the same overlap, rebuilt by a type switch or reshape
    world_.queued_.push_back(ContactEvent{Ref<Collider2D>(a), Ref<Collider2D>(b), bodyObject(*a), bodyObject(*b)});
  }

  void EndContact(b2Contact* contact) override {
    if (!physics::involvesTrigger(contact)) return;
    const Collider2D* a = physics::colliderOf(contact->GetFixtureA());
    const Collider2D* b = physics::colliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    auto it = world_.touching_.find(pairKey(*a, *b));
    if (it != world_.touching_.end() && --it->second <= 0) world_.touching_.erase(it);
  }

  void SayGoodbye(b2Joint* joint) override {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) world_.jointLost(*j);
  }

  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider2D* c = physics::colliderOf(fixture)) std::erase(c->fixtures_, fixture);
  }

  static ObjectRef bodyObject(const Collider2D& c) {
    return c.attached_ ? ObjectRef(c.attached_->object) : ObjectRef();
  }

 private:
  PhysicsWorld& world_;
};

}  // namespace engine
