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
#include "platform/physics/contact_handler.hpp"
#include "platform/physics/joint2d.hpp"
#include "platform/physics/physics_debug_overlay.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace engine {

using physics::BodyRecord;
using physics::fromB2;
using physics::toB2;

namespace {

// Bodies foreseen to move faster than this in the next step get continuous collision against other
// moving bodies (half a metre a step); the level is always continuous.
constexpr float kFastSpeed = 30.0f;

}  // namespace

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
  // must not reach back into a world that is going away.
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

void PhysicsWorld::simulate(Engine&, float gameDelta) {
  lastFrameSeconds_ = 0;
  lastFrameBox2dSeconds_ = 0;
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
  const auto box2dStarted = std::chrono::steady_clock::now();
  world_->Step(static_cast<float>(settings_.fixedStep), settings_.velocityIterations, settings_.positionIterations);
  lastFrameBox2dSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - box2dStarted).count();
  ++steps_;
  std::erase_if(resumed_, [this](const auto& entry) { return entry.second <= steps_; });
  writeBack();
  deliverQueued();
}

}  // namespace engine
