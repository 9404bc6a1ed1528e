// The physics world's bodies, colliders and joints: the Box2D body made for each enabled Rigidbody2D
// (and for a collider with no body above it), its mass and type, the fixtures colliders hand it, and
// the joints waiting for the bodies they hold together.
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/box2d_units.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/contact_handler.hpp"
#include "platform/physics/joint2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/physics/shape_geometry.hpp"

namespace engine {

using physics::BodyRecord;
using physics::colliderOf;
using physics::involvesTrigger;
using physics::toB2;

namespace {

// Walks the parent chain above `o`, so the test is strict: an object is not below itself, and a
// null `o` gives false.
bool isBelow(const GameObject* o, const GameObject& ancestor) {
  for (const GameObject* p = o ? o->parent() : nullptr; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

// Hands a collider's shapes to Box2D as fixtures of one body.
class FixtureSink : public physics::ShapeSink {
 public:
  // `out` is the collider's own `fixtures_`, so fixtures made before a later shape fails are
  // already on record and attachCollider can destroy them.
  FixtureSink(b2Body* body, Collider2D& collider, std::vector<b2Fixture*>& out)
      : body_(body), collider_(collider), out_(out) {}
  void add(const b2Shape& shape, float densityFactor) override {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = collider_.density() * densityFactor;
    def.friction = collider_.friction();
    def.restitution = collider_.bounciness();
    def.isSensor = collider_.isTrigger();
    def.filter = collider_.filterData();
    // This pointer is what colliderOf reads back in the contact, filter and destruction callbacks;
    // without it ShouldCollide skips the layer and group rules and triggers go unreported.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider_);
    out_.push_back(body_->CreateFixture(&def));
  }

 private:
  b2Body* body_;
  Collider2D& collider_;
  std::vector<b2Fixture*>& out_;
};

}  // namespace

// ---------------------------------------------------------------- bodies

BodyRecord* PhysicsWorld::createBody(Rigidbody2D& rb) {
  // The body starts from the object's world pose, in radians, with the velocities and settings the
  // component holds.
  GameObject& o = rb.gameObject();
  Vec2 p = o.position().xy();
  float angle = o.rotation() * kDegToRad;
  if (!physics::finite(p) || !std::isfinite(angle)) {
    Log::line("physics: " + o.path() + " has a transform that is not finite; its body starts at the origin");
    p = {};
    angle = 0;
  }
  b2BodyDef def;
  def.type = rb.bodyType_ == BodyType::Dynamic     ? b2_dynamicBody
             : rb.bodyType_ == BodyType::Kinematic ? b2_kinematicBody
                                                   : b2_staticBody;
  def.position = toB2(p);
  def.angle = angle;
  def.linearVelocity = toB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * kDegToRad;
  def.linearDamping = rb.linearDamping_;
  def.angularDamping = rb.angularDamping_;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.fixedRotation_;
  def.bullet = rb.continuous_;
  def.allowSleep = rb.canSleep_;

  BodyRecord* r = addBody(def, o, &rb);
  rb.record_ = r;
  bodyOf_.emplace(&o, r);  // a second Rigidbody2D on one object is not its body

  // Order matters: resolveBodyFor finds the new body through `bodyOf_`, so the entry must exist
  // before colliders are rehomed. Mass is applied even if no collider moved, and joints come last,
  // when the body has its shapes. Joints that still can't be made stay quiet until the next
  // exchange.
  rehomeColliders(o);
  applyMass(*r);
  retryPendingJoints(false);
  return r;
}

void PhysicsWorld::destroyBody(BodyRecord* r) {
  if (!r) return;
  // A copy, because the record's list is cleared and the record itself freed before the colliders
  // are attached again at the end.
  auto colliders = r->colliders;
  for (Collider2D* c : colliders) {
    // Must come before the fixtures go: their contacts vanish with them, and an overlap that
    // continues on the next body would be reported as a new one.
    keepTouches(*c);
    for (b2Fixture* f : c->fixtures_) r->body->DestroyFixture(f);
    c->fixtures_.clear();
    c->attached_ = nullptr;
  }
  r->colliders.clear();
  world_->DestroyBody(r->body);  // its joints say goodbye and wait for the body to come back
  if (r->rigidbody) r->rigidbody->record_ = nullptr;
  // The entry may belong to another Rigidbody2D on the same object, so it is erased only if it
  // names this record.
  if (auto it = bodyOf_.find(r->object); it != bodyOf_.end() && it->second == r) bodyOf_.erase(it);
  for (auto& other : bodies_)
    if (other->parentBody == r) other->parentBody = nullptr;
  // Frees the record; `r` must not be dereferenced after this.
  std::erase_if(bodies_, [r](const auto& p) { return p.get() == r; });
  hierarchyDirty_ = true;
  // The colliders that were its shapes move to the next body up, or stand alone.
  for (Collider2D* c : colliders)
    if (c->world_ == this) attachCollider(*c, true);
}

BodyRecord* PhysicsWorld::makeColliderBody(Collider2D& c) {
  GameObject& o = c.gameObject();
  Vec2 p = o.position().xy();
  float angle = o.rotation() * kDegToRad;
  if (!physics::finite(p) || !std::isfinite(angle)) {
    p = {};
    angle = 0;
  }
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = toB2(p);
  def.angle = angle;
  // Not entered in `bodyOf_`, so a collider standing alone never becomes the body of colliders
  // below it.
  return addBody(def, o, nullptr);
}

BodyRecord* PhysicsWorld::addBody(const b2BodyDef& def, GameObject& o, Rigidbody2D* rb) {
  auto record = std::make_unique<BodyRecord>();
  BodyRecord* r = record.get();
  r->body = world_->CreateBody(&def);
  r->body->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(r);
  r->rigidbody = rb;
  r->object = &o;
  // Breaks ties between bodies of equal depth when refreshHierarchy sorts them, which keeps the
  // order of processing repeatable.
  r->sequence = sequence_++;
  r->lastPosition = def.position;
  r->lastAngle = def.angle;
  // `parentBody` is still null, so this snapshot runs towards the root; refreshHierarchy finds the
  // parent body and takes it again if there is one.
  takeSnapshot(*r);
  bodies_.push_back(std::move(record));
  hierarchyDirty_ = true;
  return r;
}

void PhysicsWorld::applyMass(BodyRecord& r) {
  if (!r.rigidbody || r.body->GetType() != b2_dynamicBody) return;
  // Starts again from the fixtures' densities. Without this a second call would scale a mass
  // already replaced and add the centre offset twice.
  r.body->ResetMassData();
  const Rigidbody2D& rb = *r.rigidbody;
  if (rb.mass_ > 0 || rb.centerOfMassOffset_ != Vec2{}) {
    b2MassData md;
    r.body->GetMassData(&md);  // I about the body's origin
    const float m0 = md.mass;
    const b2Vec2 c0 = md.center;
    const float mass = rb.mass_ > 0 ? rb.mass_ : m0;
    // Moves the inertia from the origin to the centre of mass, then scales it with the mass. With
    // m0 = 2, centre (1, 0) and I = 5, the centre's share is 5 - 2 = 3; a set mass of 6 makes it
    // 9. An offset of (1, 0) puts the centre at (2, 0), and the value about the origin becomes 9 +
    // 6 * 4 = 33.
    const float inertiaAtCentre = (md.I - m0 * b2Dot(c0, c0)) * (m0 > 0 ? mass / m0 : 0.0f);
    const b2Vec2 centre = c0 + toB2(rb.centerOfMassOffset_);
    md.mass = mass;
    md.center = centre;
    md.I = 0;
    // Box2D wants the inertia about the origin and takes the centre's share off again: make sure
    // something positive is left, else the body does not turn at all.
    if (inertiaAtCentre > 0) {
      const float aboutOrigin = inertiaAtCentre + mass * b2Dot(centre, centre);
      if (aboutOrigin - mass * b2Dot(centre, centre) > 0) md.I = aboutOrigin;
    }
    r.body->SetMassData(&md);
  }
  // A wheel's suspension spring is tuned to the masses it joins.
  for (b2JointEdge* je = r.body->GetJointList(); je; je = je->next)
    if (auto* j = reinterpret_cast<Joint2D*>(je->joint->GetUserData().pointer)) j->massesChanged();
}

void PhysicsWorld::changeBodyType(BodyRecord& r, b2BodyType type) {
  if (r.body->GetType() == type) return;
  // Box2D drops every contact of the body when its type changes and makes them again in the next
  // step: a trigger overlap that goes on is not a new one.
  std::vector<std::uint64_t> keys;
  // The keys are gathered before SetType, since the contact list is empty of them afterwards.
  for (b2ContactEdge* ce = r.body->GetContactList(); ce; ce = ce->next) {
    b2Contact* c = ce->contact;
    const Collider2D* a = colliderOf(c->GetFixtureA());
    const Collider2D* b = colliderOf(c->GetFixtureB());
    if (c->IsTouching() && involvesTrigger(c) && a && b && a != b) keys.push_back(pairKey(*a, *b));
  }
  r.body->SetType(type);
  // A pair still counted in `touching_` through other fixtures needs no entry, as its count never
  // fell to zero. The expiry covers two steps: set at step 10 it reads 12, survives the clean-up
  // after step 11 and is dropped after step 12, unless BeginContact uses it up first.
  for (std::uint64_t k : keys)
    if (!touching_.contains(k)) resumed_[k] = steps_ + 2;
  applyMass(r);
}

void PhysicsWorld::keepTouches(Collider2D& c) {
  if (!c.attached_) return;
  for (b2ContactEdge* ce = c.attached_->body->GetContactList(); ce; ce = ce->next) {
    b2Contact* contact = ce->contact;
    const Collider2D* a = colliderOf(contact->GetFixtureA());
    const Collider2D* b = colliderOf(contact->GetFixtureB());
    // The body's contact list covers all its colliders; only pairs that include `c` are kept.
    if (!a || !b || a == b || (a != &c && b != &c)) continue;
    if (contact->IsTouching() && involvesTrigger(contact)) resumed_[pairKey(*a, *b)] = steps_ + 2;
  }
}

void PhysicsWorld::teleport(BodyRecord& r, Vec2 position) {
  if (!physics::finite(position)) {
    Log::line("physics: teleport of " + r.object->path() + " to a position that is not finite; ignored");
    return;
  }
  GameObject& o = *r.object;
  // Only x and y change: the object keeps its z, and the body keeps its angle.
  o.setPosition({position, o.position().z});
  r.body->SetTransform(toB2(position), r.body->GetAngle());
  r.body->SetLinearVelocity({0, 0});
  r.body->SetAngularVelocity(0);
  r.body->SetAwake(true);
  // writeBack compares against these, so the jump itself doesn't count as movement made by the
  // step.
  r.lastPosition = r.body->GetPosition();
  r.lastAngle = r.body->GetAngle();
  takeSnapshot(r);
  r.followNext = true;  // so that the bodies below it are carried along at the next exchange
  // They stop as well.
  for (auto& other : bodies_)
    if (isBelow(other->object, o)) {
      other->body->SetLinearVelocity({0, 0});
      other->body->SetAngularVelocity(0);
    }
}

// ---------------------------------------------------------------- colliders

BodyRecord* PhysicsWorld::bodyOn(const GameObject& o) const {
  auto it = bodyOf_.find(&o);
  return it == bodyOf_.end() ? nullptr : it->second;
}

// The nearest body wins, starting with the collider's own object. Null means no body at or above
// it, and attachCollider then makes a static one.
BodyRecord* PhysicsWorld::resolveBodyFor(const Collider2D& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    if (BodyRecord* r = bodyOn(*o)) return r;
  return nullptr;
}

void PhysicsWorld::attachCollider(Collider2D& c, bool keepTouching) {
  if (c.attached_) {
    // keepTouches reads `attached_` and the live contacts, both gone after detachCollider.
    if (keepTouching) keepTouches(c);
    detachCollider(c);
  }
  if (auto check = c.checkShape(); !check) {
    if (!c.reportedError_)
      Log::line("physics: " + c.gameObject().path() + " " +
                std::string(c.typeName().empty() ? "collider" : c.typeName()) + ": " + check.error() +
                "; it has no shape");
    // Logged once, until a successful build clears the flag. The collider has already been
    // detached, so it stays without fixtures.
    c.reportedError_ = true;
    return;
  }
  BodyRecord* r = resolveBodyFor(c);
  const bool ownBody = r == nullptr;
  if (ownBody) r = makeColliderBody(c);

  GameObject& co = c.gameObject();
  const Vec2 scale = co.lossyScale();
  physics::ShapeFrame frame;
  if (&co == r->object) {
    frame = physics::ShapeFrame::make({0, 0}, 0, scale);
  } else {
    const GameObject& bo = *r->object;
    const float bodyRotation = bo.rotation();
    // Turns the world offset into the body's unscaled frame. For a body at (10, 0) turned 90
    // degrees and a collider at (10, 2), the offset (0, 2) becomes (2, 0). Scale goes to the shape
    // separately.
    frame = physics::ShapeFrame::make(rotateDeg(co.position().xy() - bo.position().xy(), -bodyRotation),
                                      co.rotation() - bodyRotation, scale);
  }
  // The group applies to the outermost object above the collider that carries a Rigidbody2D.
  c.groupScope_ = &co.root();
  for (const GameObject* o = &co; o; o = o->parent())
    if (o->getComponent<Rigidbody2D>()) c.groupScope_ = o;

  FixtureSink sink(r->body, c, c.fixtures_);
  auto built = c.buildShapes(frame, sink);
  if (!built || c.fixtures_.empty()) {
    // Undoes a partial build. `attached_` and the record's collider list are not set yet, but a
    // body made just for this collider is already in `bodies_` and must go too.
    for (b2Fixture* f : c.fixtures_) r->body->DestroyFixture(f);
    c.fixtures_.clear();
    if (ownBody) {
      world_->DestroyBody(r->body);
      std::erase_if(bodies_, [r](const auto& p) { return p.get() == r; });
    }
    if (!c.reportedError_)
      Log::line("physics: " + co.path() + " " + std::string(c.typeName().empty() ? "collider" : c.typeName()) + ": " +
                (built ? std::string("the shape is empty") : built.error()) + "; it has no shape");
    c.reportedError_ = true;
    return;
  }
  c.reportedError_ = false;
  c.attached_ = r;
  r->colliders.push_back(&c);
  // The new fixtures change the mass, centre and inertia that a dynamic body gets from its
  // densities.
  applyMass(*r);
}

void PhysicsWorld::detachCollider(Collider2D& c) {
  BodyRecord* r = c.attached_;
  if (!r) return;
  for (b2Fixture* f : c.fixtures_) r->body->DestroyFixture(f);
  c.fixtures_.clear();
  c.attached_ = nullptr;
  std::erase(r->colliders, &c);
  // A body without a Rigidbody2D existed only for this collider, so it goes as well, and no record
  // may keep it as `parentBody`.
  if (!r->rigidbody) {
    world_->DestroyBody(r->body);
    for (auto& other : bodies_)
      if (other->parentBody == r) other->parentBody = nullptr;
    std::erase_if(bodies_, [r](const auto& p) { return p.get() == r; });
    hierarchyDirty_ = true;
  } else {
    applyMass(*r);
  }
}

void PhysicsWorld::rehomeColliders(GameObject& object) {
  if (!object.activeSelf()) return;
  // Colliders already on the right body are left alone, which spares their fixtures and contacts a
  // rebuild.
  for (Collider2D* c : object.getComponents<Collider2D>())
    if (c->world_ == this && resolveBodyFor(*c) != c->attached_) attachCollider(*c, true);
  for (auto& child : std::vector(object.children()))
    if (!child->destroyed()) rehomeColliders(*child);
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::refreshWheelFlag(b2Body* body) {
  auto* r = reinterpret_cast<BodyRecord*>(body->GetUserData().pointer);
  if (!r) return;
  // Worked out afresh from the joint list, so call this after a joint is made or destroyed. Only
  // the second body of a wheel joint counts as a wheel.
  r->wheel = false;
  for (b2JointEdge* je = body->GetJointList(); je; je = je->next)
    if (je->joint->GetType() == e_wheelJoint && je->joint->GetBodyB() == body) r->wheel = true;
  if (r->wheel && body->GetType() == b2_dynamicBody) body->SetBullet(true);
}

void PhysicsWorld::jointMade(Joint2D& j) {
  std::erase(pendingJoints_, &j);
  refreshWheelFlag(j.joint_->GetBodyB());
}

void PhysicsWorld::jointEnabled(Joint2D& j) {
  if (j.tryCreate(false)) {
    jointMade(j);
    return;
  }
  // Enabling can happen repeatedly while a joint waits; it is listed once. exchangeTransforms
  // tries it again before the next step, this time reporting problems.
  if (std::find(pendingJoints_.begin(), pendingJoints_.end(), &j) == pendingJoints_.end()) pendingJoints_.push_back(&j);
}

void PhysicsWorld::jointDisabled(Joint2D& j) {
  std::erase(pendingJoints_, &j);
  if (j.joint_) {
    // Read first, because DestroyJoint frees the joint; the flag is refreshed after it, when the
    // joint has left the body's list.
    b2Body* wheel = j.joint_->GetBodyB();
    world_->DestroyJoint(j.joint_);
    j.joint_ = nullptr;
    refreshWheelFlag(wheel);
  }
}

void PhysicsWorld::jointLost(Joint2D& j) {
  // Box2D is removing one of its bodies; the other one's wheel flag is put right at the next exchange.
  wheelFlagsDirty_ = true;
  // Only the pointer is dropped: Box2D frees the joint itself after this callback, so destroying
  // it here would free it twice.
  j.joint_ = nullptr;
  if (j.world_ == this && std::find(pendingJoints_.begin(), pendingJoints_.end(), &j) == pendingJoints_.end())
    pendingJoints_.push_back(&j);
}

void PhysicsWorld::retryPendingJoints(bool reportProblems) {
  if (pendingJoints_.empty()) return;
  // jointMade erases from `pendingJoints_`, so the loop runs over a copy and checks that each
  // joint is still waiting before it touches it.
  auto waiting = pendingJoints_;
  for (Joint2D* j : waiting)
    if (std::find(pendingJoints_.begin(), pendingJoints_.end(), j) != pendingJoints_.end() &&
        j->tryCreate(reportProblems))
      jointMade(*j);
}

}  // namespace engine
