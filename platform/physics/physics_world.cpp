#include "platform/physics/physics_world.hpp"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/box2d_units.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/joint2d.hpp"
#include "platform/physics/physics_debug_overlay.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/render_system.hpp"

namespace engine {

using physics::BodyRecord;
using physics::fromB2;
using physics::toB2;

namespace {

// Bodies foreseen to move faster than this in the next step get continuous collision against other
// moving bodies (half a metre a step); the level is always continuous.
constexpr float kFastSpeed = 30.0f;

Collider2D* colliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

bool involvesTrigger(const b2Contact* c) {
  return c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
}

bool isBelow(const GameObject* o, const GameObject& ancestor) {
  for (const GameObject* p = o ? o->parent() : nullptr; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

}  // namespace

// Box2D's callbacks: contacts are only counted and queued here, never acted on.
class PhysicsWorld::ContactHandler : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  explicit ContactHandler(PhysicsWorld& world) : world_(world) {}

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* a = colliderOf(fa);
    const Collider2D* b = colliderOf(fb);
    if (!a || !b) return true;
    if (!world_.layersCollide(a->layer_, b->layer_)) return false;
    return !(a->group_ != 0 && a->group_ == b->group_ && a->groupScope_ == b->groupScope_);
  }

  void BeginContact(b2Contact* contact) override {
    if (!involvesTrigger(contact)) return;
    Collider2D* a = colliderOf(contact->GetFixtureA());
    Collider2D* b = colliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    const std::uint64_t key = pairKey(*a, *b);
    if (world_.touching_[key]++ != 0) return;
    if (world_.resumed_.erase(key) != 0) return;  // the same overlap, rebuilt by a type switch or reshape
    world_.queued_.push_back(ContactEvent{Ref<Collider2D>(a), Ref<Collider2D>(b), bodyObject(*a), bodyObject(*b)});
  }

  void EndContact(b2Contact* contact) override {
    if (!involvesTrigger(contact)) return;
    const Collider2D* a = colliderOf(contact->GetFixtureA());
    const Collider2D* b = colliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    auto it = world_.touching_.find(pairKey(*a, *b));
    if (it != world_.touching_.end() && --it->second <= 0) world_.touching_.erase(it);
  }

  void SayGoodbye(b2Joint* joint) override {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) world_.jointLost(*j);
  }

  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider2D* c = colliderOf(fixture)) std::erase(c->fixtures_, fixture);
  }

  static ObjectRef bodyObject(const Collider2D& c) {
    return c.attached_ ? ObjectRef(c.attached_->object) : ObjectRef();
  }

 private:
  PhysicsWorld& world_;
};

// Hands a collider's shapes to Box2D as fixtures of one body.
class FixtureSink : public physics::ShapeSink {
 public:
  FixtureSink(b2Body* body, Collider2D& collider, std::vector<b2Fixture*>& out)
      : body_(body), collider_(collider), out_(out) {}
  void add(const b2Shape& shape, float densityFactor) override {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = collider_.density() * densityFactor;
    def.friction = collider_.friction();
    def.restitution = collider_.bounciness();
    def.isSensor = collider_.isTrigger();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider_);
    out_.push_back(body_->CreateFixture(&def));
  }

 private:
  b2Body* body_;
  Collider2D& collider_;
  std::vector<b2Fixture*>& out_;
};

// ---------------------------------------------------------------- set-up

PhysicsWorld::PhysicsWorld(Engine& engine) : PhysicsWorld(engine, Settings{}) {}

PhysicsWorld::PhysicsWorld(Engine& engine, Settings settings)
    : engine_(engine),
      settings_(settings),
      world_(std::make_unique<b2World>(toB2(physics::finite(settings.gravity) ? settings.gravity : Vec2{0, -9.81f}))),
      handler_(std::make_unique<ContactHandler>(*this)),
      overlay_(std::make_unique<PhysicsDebugOverlay>(*this)) {
  if (!std::isfinite(settings_.fixedStep) || settings_.fixedStep <= 0) settings_.fixedStep = 1.0 / 60;
  settings_.velocityIterations = std::max(1, settings_.velocityIterations);
  settings_.positionIterations = std::max(1, settings_.positionIterations);
  settings_.maxStepsPerFrame = std::max(1, settings_.maxStepsPerFrame);
  connectWorld();
  std::fill(std::begin(layerMask_), std::end(layerMask_), static_cast<std::uint16_t>(0xffff));
}

PhysicsWorld::~PhysicsWorld() {
  // The engine destroys its objects before its systems, so normally nothing is left here. Whatever is
  // must not reach back into a world that is going away. (The render system is not told: it may
  // already be gone, and it never draws again once the engine is being torn down.)
  for (auto& r : bodies_) {
    if (r->rigidbody) {
      r->rigidbody->record_ = nullptr;
      r->rigidbody->world_ = nullptr;
    }
    for (Collider2D* c : r->colliders) {
      c->attached_ = nullptr;
      c->fixtures_.clear();
      c->world_ = nullptr;
    }
  }
  for (b2Joint* j = world_->GetJointList(); j; j = j->GetNext())
    if (auto* joint = reinterpret_cast<Joint2D*>(j->GetUserData().pointer)) {
      joint->joint_ = nullptr;
      joint->world_ = nullptr;
    }
  for (Joint2D* j : pendingJoints_) j->world_ = nullptr;
  world_->SetDestructionListener(nullptr);
  world_->SetContactListener(nullptr);
}

void PhysicsWorld::connectWorld() {
  world_->SetContactListener(handler_.get());
  world_->SetContactFilter(handler_.get());
  world_->SetDestructionListener(handler_.get());
}

void PhysicsWorld::sceneCleared(Engine&) {
  // Box2D's broad phase reuses the proxies of destroyed bodies in an order that depends on everything
  // the world held before, and that order decides the order contacts are solved in. A scene that
  // starts in a fresh world therefore runs bit for bit the same whatever came before it: a replayed
  // run gives exactly the recorded one. Kept objects with bodies would be lost, so then nothing changes.
  if (!bodies_.empty() || !pendingJoints_.empty() || world_->GetBodyCount() != 0) return;
  const b2Vec2 gravity = world_->GetGravity();
  world_->SetDestructionListener(nullptr);
  world_->SetContactListener(nullptr);
  world_ = std::make_unique<b2World>(gravity);
  connectWorld();
  touching_.clear();
  resumed_.clear();
  queued_.clear();
  accumulator_ = 0;
}

Vec2 PhysicsWorld::gravity() const {
  return fromB2(world_->GetGravity());
}

void PhysicsWorld::setGravity(Vec2 gravity) {
  if (!physics::finite(gravity)) {
    Log::line("physics: gravity must be finite; ignored");
    return;
  }
  world_->SetGravity(toB2(gravity));
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    Log::line("physics: layers are 0.." + std::to_string(kLayerCount - 1) + ", got " + std::to_string(a) + " and " +
              std::to_string(b) + "; ignored");
    return;
  }
  const auto bitA = static_cast<std::uint16_t>(1u << a), bitB = static_cast<std::uint16_t>(1u << b);
  if (collide) {
    layerMask_[a] |= bitB;
    layerMask_[b] |= bitA;
  } else {
    layerMask_[a] &= static_cast<std::uint16_t>(~bitB);
    layerMask_[b] &= static_cast<std::uint16_t>(~bitA);
  }
  // Pairs that exist already are filtered again in the next step.
  for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
  return (layerMask_[a] >> b) & 1u;
}

std::uint64_t PhysicsWorld::pairKey(const Collider2D& a, const Collider2D& b) {
  const std::uint64_t x = std::min(a.id_, b.id_), y = std::max(a.id_, b.id_);
  return (x << 32) | y;
}

// ---------------------------------------------------------------- bodies

BodyRecord* PhysicsWorld::createBody(Rigidbody2D& rb) {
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

  auto record = std::make_unique<BodyRecord>();
  BodyRecord* r = record.get();
  r->body = world_->CreateBody(&def);
  r->body->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(r);
  r->rigidbody = &rb;
  r->object = &o;
  r->sequence = sequence_++;
  r->lastPosition = def.position;
  r->lastAngle = def.angle;
  takeSnapshot(*r);
  bodies_.push_back(std::move(record));
  hierarchyDirty_ = true;
  rb.record_ = r;
  bodyOf_.emplace(&o, r);  // a second Rigidbody2D on one object is not its body

  rehomeColliders(o);
  applyMass(*r);
  retryPendingJoints(false);
  return r;
}

void PhysicsWorld::destroyBody(BodyRecord* r) {
  if (!r) return;
  auto colliders = r->colliders;
  for (Collider2D* c : colliders) {
    keepTouches(*c);
    for (b2Fixture* f : c->fixtures_) r->body->DestroyFixture(f);
    c->fixtures_.clear();
    c->attached_ = nullptr;
  }
  r->colliders.clear();
  world_->DestroyBody(r->body);  // its joints say goodbye and wait for the body to come back
  if (r->rigidbody) r->rigidbody->record_ = nullptr;
  if (auto it = bodyOf_.find(r->object); it != bodyOf_.end() && it->second == r) bodyOf_.erase(it);
  for (auto& other : bodies_)
    if (other->parentBody == r) other->parentBody = nullptr;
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
  auto record = std::make_unique<BodyRecord>();
  BodyRecord* r = record.get();
  r->body = world_->CreateBody(&def);
  r->body->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(r);
  r->object = &o;
  r->sequence = sequence_++;
  r->lastPosition = def.position;
  r->lastAngle = def.angle;
  takeSnapshot(*r);
  bodies_.push_back(std::move(record));
  hierarchyDirty_ = true;
  return r;
}

void PhysicsWorld::applyMass(BodyRecord& r) {
  if (!r.rigidbody || r.body->GetType() != b2_dynamicBody) return;
  r.body->ResetMassData();
  const Rigidbody2D& rb = *r.rigidbody;
  if (rb.mass_ > 0 || rb.centerOfMassOffset_ != Vec2{}) {
    b2MassData md;
    r.body->GetMassData(&md);  // I about the body's origin
    const float m0 = md.mass;
    const b2Vec2 c0 = md.center;
    const float mass = rb.mass_ > 0 ? rb.mass_ : m0;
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
  for (b2ContactEdge* ce = r.body->GetContactList(); ce; ce = ce->next) {
    b2Contact* c = ce->contact;
    const Collider2D* a = colliderOf(c->GetFixtureA());
    const Collider2D* b = colliderOf(c->GetFixtureB());
    if (c->IsTouching() && involvesTrigger(c) && a && b && a != b) keys.push_back(pairKey(*a, *b));
  }
  r.body->SetType(type);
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
  o.setPosition({position, o.position().z});
  r.body->SetTransform(toB2(position), r.body->GetAngle());
  r.body->SetLinearVelocity({0, 0});
  r.body->SetAngularVelocity(0);
  r.body->SetAwake(true);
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

BodyRecord* PhysicsWorld::resolveBodyFor(const Collider2D& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    if (BodyRecord* r = bodyOn(*o)) return r;
  return nullptr;
}

void PhysicsWorld::attachCollider(Collider2D& c, bool keepTouching) {
  if (c.attached_) {
    if (keepTouching) keepTouches(c);
    detachCollider(c);
  }
  if (auto check = c.checkShape(); !check) {
    if (!c.reportedError_)
      Log::line("physics: " + c.gameObject().path() + " " +
                std::string(c.typeName().empty() ? "collider" : c.typeName()) + ": " + check.error() +
                "; it has no shape");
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
  applyMass(*r);
}

void PhysicsWorld::detachCollider(Collider2D& c) {
  BodyRecord* r = c.attached_;
  if (!r) return;
  for (b2Fixture* f : c.fixtures_) r->body->DestroyFixture(f);
  c.fixtures_.clear();
  c.attached_ = nullptr;
  std::erase(r->colliders, &c);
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
  for (Collider2D* c : object.getComponents<Collider2D>())
    if (c->world_ == this && resolveBodyFor(*c) != c->attached_) attachCollider(*c, true);
  for (auto& child : std::vector(object.children()))
    if (!child->destroyed()) rehomeColliders(*child);
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::refreshWheelFlag(b2Body* body) {
  auto* r = reinterpret_cast<BodyRecord*>(body->GetUserData().pointer);
  if (!r) return;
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
  if (std::find(pendingJoints_.begin(), pendingJoints_.end(), &j) == pendingJoints_.end()) pendingJoints_.push_back(&j);
}

void PhysicsWorld::jointDisabled(Joint2D& j) {
  std::erase(pendingJoints_, &j);
  if (j.joint_) {
    b2Body* wheel = j.joint_->GetBodyB();
    world_->DestroyJoint(j.joint_);
    j.joint_ = nullptr;
    refreshWheelFlag(wheel);
  }
}

void PhysicsWorld::jointLost(Joint2D& j) {
  // Box2D is removing one of its bodies; the other one's wheel flag is put right at the next exchange.
  wheelFlagsDirty_ = true;
  j.joint_ = nullptr;
  if (j.world_ == this && std::find(pendingJoints_.begin(), pendingJoints_.end(), &j) == pendingJoints_.end())
    pendingJoints_.push_back(&j);
}

void PhysicsWorld::retryPendingJoints(bool reportProblems) {
  if (pendingJoints_.empty()) return;
  auto waiting = pendingJoints_;
  for (Joint2D* j : waiting)
    if (std::find(pendingJoints_.begin(), pendingJoints_.end(), j) != pendingJoints_.end() &&
        j->tryCreate(reportProblems))
      jointMade(*j);
}

// ---------------------------------------------------------------- the transform exchange

void PhysicsWorld::takeSnapshot(BodyRecord& r) const {
  const GameObject* stop = r.parentBody ? r.parentBody->object : nullptr;
  r.linkCount = 0;
  r.deepChain = false;
  for (const GameObject* o = r.object; o && o != stop; o = o->parent()) {
    if (r.linkCount == BodyRecord::kLinks) {
      r.deepChain = true;
      break;
    }
    r.links[r.linkCount++] = {o, o->localPosition(), o->localRotation(), o->localScale()};
  }
  if (r.deepChain) {
    r.exchangedPosition = r.object->position().xy();
    r.exchangedRotation = r.object->rotation();
  }
}

PhysicsWorld::Change PhysicsWorld::compareSnapshot(const BodyRecord& r) const {
  const GameObject* stop = r.parentBody ? r.parentBody->object : nullptr;
  Change change = Change::None;
  int i = 0;
  const GameObject* o = r.object;
  for (; o && o != stop && i < r.linkCount; o = o->parent(), ++i) {
    const physics::TransformLink& link = r.links[i];
    if (link.object != o) return Change::Structure;
    if (link.scale != o->localScale())
      change = Change::Scale;
    else if (change == Change::None && (link.position != o->localPosition() || link.rotation != o->localRotation()))
      change = Change::Pose;
  }
  if (r.deepChain) {
    // Above the links kept, only the world pose tells.
    if (change == Change::None &&
        (r.object->position().xy() != r.exchangedPosition || r.object->rotation() != r.exchangedRotation))
      change = Change::Pose;
    return change;
  }
  if (o != stop || i != r.linkCount) return Change::Structure;
  return change;
}

void PhysicsWorld::refreshHierarchy() {
  for (auto& r : bodies_) {
    BodyRecord* before = r->parentBody;
    r->depth = 0;
    r->parentBody = nullptr;
    for (const GameObject* o = r->object->parent(); o; o = o->parent()) {
      ++r->depth;
      if (!r->parentBody) r->parentBody = bodyOn(*o);
    }
    // Its links now end somewhere else: keep them from here on, and take the transform afresh at the
    // next exchange (whatever moved meanwhile is picked up then).
    if (r->parentBody != before) {
      takeSnapshot(*r);
      r->followNext = true;
    }
  }
  std::stable_sort(bodies_.begin(), bodies_.end(), [](const auto& a, const auto& b) {
    return a->depth != b->depth ? a->depth < b->depth : a->sequence < b->sequence;
  });
  hierarchyDirty_ = false;
}

void PhysicsWorld::followTransform(BodyRecord& r) {
  const GameObject& o = *r.object;
  const Vec2 p = o.position().xy();
  const float angle = o.rotation() * kDegToRad;
  if (!physics::finite(p) || !std::isfinite(angle)) {
    if (!r.reportedBadPose)
      Log::line("physics: " + o.path() + " was moved to a pose that is not finite; its body stays");
    r.reportedBadPose = true;
    takeSnapshot(r);
    return;
  }
  const b2Vec2 bp = toB2(p);
  if (bp != r.body->GetPosition() || angle != r.body->GetAngle()) {
    r.body->SetTransform(bp, angle);
    if (r.body->GetType() != b2_staticBody) r.body->SetAwake(true);
    // What rested on it must notice that it moved.
    for (b2ContactEdge* ce = r.body->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
  }
  r.lastPosition = r.body->GetPosition();
  r.lastAngle = r.body->GetAngle();
  takeSnapshot(r);
}

void PhysicsWorld::exchangeTransforms() {
  if (hierarchyDirty_) refreshHierarchy();
  if (wheelFlagsDirty_) {
    for (auto& r : bodies_) refreshWheelFlag(r->body);
    wheelFlagsDirty_ = false;
  }
  retryPendingJoints(true);
  ++pass_;
  std::vector<BodyRecord*> rescaled;
  for (auto& up : bodies_) {
    BodyRecord& r = *up;
    const bool parentMoved = r.parentBody && r.parentBody->movedPass == pass_;
    const bool parentRescaled = r.parentBody && r.parentBody->rescaledPass == pass_;
    const Change change = compareSnapshot(r);
    if (change == Change::None && !parentMoved && !parentRescaled && !r.followNext) continue;
    // Moved by the game, or carried by a parent that was: the body goes where the transform says.
    r.followNext = false;
    followTransform(r);
    r.movedPass = pass_;
    if (change == Change::Structure) hierarchyDirty_ = true;
    if (change >= Change::Scale || parentRescaled) {
      r.rescaledPass = pass_;
      rescaled.push_back(&r);
    }
  }
  // Shapes follow their object's scale; a re-parented collider may belong to another body now.
  for (BodyRecord* r : rescaled) {
    auto colliders = r->colliders;
    for (Collider2D* c : colliders)
      if (c->world_ == this) attachCollider(*c, true);
  }
  if (hierarchyDirty_) refreshHierarchy();
}

void PhysicsWorld::updateContinuous(BodyRecord& r, const b2Vec2& pendingForce) {
  b2Body* body = r.body;
  bool continuous = r.wheel || (r.rigidbody && r.rigidbody->continuous_);
  if (!continuous) {
    const float dt = static_cast<float>(settings_.fixedStep);
    const float invMass = body->GetMass() > 0 ? 1.0f / body->GetMass() : 0.0f;
    const b2Vec2 v = body->GetLinearVelocity() + (dt * invMass) * pendingForce;
    continuous = v.LengthSquared() > kFastSpeed * kFastSpeed;
  }
  if (continuous != body->IsBullet()) body->SetBullet(continuous);
}

void PhysicsWorld::forceAdded(BodyRecord& r, const b2Vec2& force) {
  // Box2D sums the forces until the next step; so does this, to foresee how fast the body gets.
  if (r.forceStep != steps_) {
    r.forceStep = steps_;
    r.pendingForce.SetZero();
  }
  r.pendingForce += force;
  // A push big enough to make the body fast in the next step makes it continuous for that step.
  if (!r.body->IsBullet()) updateContinuous(r, r.pendingForce);
}

void PhysicsWorld::placeObject(GameObject& o, const b2Vec2& p, float angle) const {
  const float degrees = angle * kRadToDeg;
  if (GameObject* parent = o.parent()) {
    const Vec2 local = parent->inverseTransformPoint({p.x, p.y});
    o.setLocalPosition({local, o.localPosition().z});
    o.setLocalRotation(degrees - parent->rotation());
  } else {
    o.setLocalPosition({p.x, p.y, o.localPosition().z});
    o.setLocalRotation(degrees);
  }
}

void PhysicsWorld::writeBack() {
  ++pass_;
  for (auto& up : bodies_) {
    BodyRecord& r = *up;
    const bool parentMoved = r.parentBody && r.parentBody->movedPass == pass_;
    const b2BodyType type = r.body->GetType();
    if (type == b2_staticBody) {
      // A static body below a moving one is carried by its object, like any child.
      if (parentMoved) {
        followTransform(r);
        r.movedPass = pass_;
      }
      continue;
    }
    // Continuous collision for the next step, decided while the body is fresh from the step.
    if (type == b2_dynamicBody && r.body->IsAwake()) updateContinuous(r, {0, 0});
    // A body that fell asleep in this step still moved in it: compare poses, not the awake flag.
    const b2Vec2 p = r.body->GetPosition();
    const float angle = r.body->GetAngle();
    if (!parentMoved && p == r.lastPosition && angle == r.lastAngle) continue;
    if (!physics::finite(p) || !std::isfinite(angle) || !physics::finite(r.body->GetLinearVelocity()) ||
        !std::isfinite(r.body->GetAngularVelocity())) {
      // Never let a broken body spread into the game: put it back where it last was, stopped.
      if (!r.reportedBadPose)
        Log::line("physics: the body of " + r.object->path() + " left the finite numbers; it is put back and stopped");
      r.reportedBadPose = true;
      r.body->SetTransform(r.lastPosition, r.lastAngle);
      r.body->SetLinearVelocity({0, 0});
      r.body->SetAngularVelocity(0);
      continue;
    }
    placeObject(*r.object, p, angle);
    r.lastPosition = p;
    r.lastAngle = angle;
    takeSnapshot(r);
    r.movedPass = pass_;
  }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::beginFrame(Engine&) {
  updateOverlayRegistration();
}

void PhysicsWorld::simulate(Engine&, float gameDelta) {
  lastFrameSeconds_ = 0;
  if (!std::isfinite(gameDelta) || gameDelta <= 0) return;
  const auto started = std::chrono::steady_clock::now();
  accumulator_ += gameDelta;
  // A frame's time lands a hair either side of whole steps; do not lose or double a step over it.
  constexpr double kTolerance = 1e-6;
  int steps = 0;
  while (accumulator_ + kTolerance >= settings_.fixedStep && steps < settings_.maxStepsPerFrame) {
    step();
    accumulator_ -= settings_.fixedStep;
    ++steps;
  }
  // After a stall the world slows down instead of spending many steps catching up.
  if (accumulator_ >= settings_.fixedStep) accumulator_ = 0;
  if (steps) lastFrameSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void PhysicsWorld::step() {
  exchangeTransforms();
  world_->Step(static_cast<float>(settings_.fixedStep), settings_.velocityIterations, settings_.positionIterations);
  ++steps_;
  std::erase_if(resumed_, [this](const auto& entry) { return entry.second <= steps_; });
  writeBack();
  deliverQueued();
}

// ---------------------------------------------------------------- trigger contacts

void PhysicsWorld::deliverQueued() {
  if (queued_.empty()) return;
  auto events = std::move(queued_);
  queued_.clear();
  for (const ContactEvent& e : events) deliver(e);
}

void PhysicsWorld::deliverContact(Collider2D& a, Collider2D& b) {
  deliver(ContactEvent{Ref<Collider2D>(&a), Ref<Collider2D>(&b), ContactHandler::bodyObject(a),
                       ContactHandler::bodyObject(b)});
}

void PhysicsWorld::deliver(const ContactEvent& e) {
  tellSide(e.a, e.aBody, e.b);
  tellSide(e.b, e.bBody, e.a);
}

void PhysicsWorld::tellSide(const Ref<Collider2D>& self, const ObjectRef& bodyObject, const Ref<Collider2D>& other) {
  Collider2D* s = self.get();
  if (!s || !other.get()) return;
  GameObject* own = &s->gameObject();
  GameObject* body = bodyObject.get();
  for (GameObject* target : {own, body == own ? nullptr : body}) {
    if (!target) continue;
    const auto components = target->components();  // a handler may add or remove components
    for (const auto& c : components) {
      Collider2D* o = other.get();
      if (!self.get() || !o) return;
      if (c->destroyed() || !c->isActiveAndEnabled()) continue;
      c->onTriggerEnter(*o);
    }
  }
}

// ---------------------------------------------------------------- debug drawing

void PhysicsWorld::updateOverlayRegistration() {
  if (debugDraw_ == overlayRegistered_) return;
  auto* renderSystem = engine_.system<RenderSystem>();
  if (!renderSystem) return;
  if (debugDraw_)
    renderSystem->addWorld(overlay_.get());
  else
    renderSystem->removeWorld(overlay_.get());
  overlayRegistered_ = debugDraw_;
}

}  // namespace engine
