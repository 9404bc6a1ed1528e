/*
 * Holds the settings of a physics body and passes them on to Box2D while a body exists. The
 * setters store the value in the component first, so it outlives the body, and forward it only
 * when record_ is set. Getters for motion and pose read the Box2D body if there is one, else the
 * stored values or the object's transform. onEnable finds the world and asks it for a body;
 * onDisable saves the velocities, gives the body back and forgets the world.
 */
#include "platform/physics/rigidbody2d.hpp"

#include <box2d/b2_body.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/body_record.hpp"
#include "platform/physics/box2d_units.hpp"
#include "platform/physics/physics_world.hpp"

namespace engine {

using physics::fromB2;
using physics::toB2;

namespace {
// Overloads the vector toB2 brought in above. Without a default case the compiler can warn when a
// new BodyType is not handled.
b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}
// Forces and torques beyond this are cut to it: the game's largest push is 4e7 N, and Box2D's sums
// must stay finite.
constexpr float kMaxForce = 1e15f;
// Scales the whole vector, so the direction is kept: (3e15, 4e15) has length 5e15, is multiplied
// by 0.2 and becomes (6e14, 8e14).
Vec2 clamped(Vec2 f) {
  const float len = f.length();
  return len > kMaxForce ? f * (kMaxForce / len) : f;
}
}  // namespace

// On false the caller must return before it changes anything. The object's path is asked for only
// while world_ is set, so a value set before the component is live is still logged, just without a
// path.
bool Rigidbody2D::validNumber(float value, const char* what) const {
  if (std::isfinite(value)) return true;
  Log::line("physics: " + (world_ ? gameObject().path() + " " : std::string()) + "Rigidbody2D: " + what +
            " must be a finite number; ignored");
  return false;
}

b2Body* Rigidbody2D::box2dBody() const {
  return record_ ? record_->body : nullptr;
}

void Rigidbody2D::setBodyType(BodyType type) {
  bodyType_ = type;
  // Goes through the world, not straight to the body: Box2D drops a body's contacts on a type
  // switch, and the world keeps overlaps that go on from being reported as new.
  if (record_) world_->changeBodyType(*record_, toB2(type));
}

float Rigidbody2D::mass() const {
  // The stored 0 means "from the colliders", so the real mass has to come from Box2D. Other body
  // types have no mass there, and the setting is returned instead.
  if (record_ && record_->body->GetType() == b2_dynamicBody) return record_->body->GetMass();
  return mass_;
}

void Rigidbody2D::setMass(float kilograms) {
  if (!validNumber(kilograms, "mass")) return;
  // A negative mass becomes 0, which hands the mass back to the colliders' densities.
  mass_ = kilograms > 0 ? kilograms : 0;
  if (record_) world_->applyMass(*record_);
}

void Rigidbody2D::setCenterOfMassOffset(Vec2 offset) {
  // Both parts are tested before either is stored, so a half-bad offset changes nothing.
  if (!validNumber(offset.x, "centerOfMassOffset") || !validNumber(offset.y, "centerOfMassOffset")) return;
  centerOfMassOffset_ = offset;
  if (record_) world_->applyMass(*record_);
}

void Rigidbody2D::setGravityScale(float scale) {
  if (!validNumber(scale, "gravityScale")) return;
  gravityScale_ = scale;
  if (record_) record_->body->SetGravityScale(scale);
}

void Rigidbody2D::setLinearDamping(float damping) {
  if (!validNumber(damping, "linearDamping")) return;
  linearDamping_ = std::max(0.0f, damping);
  if (record_) record_->body->SetLinearDamping(linearDamping_);
}

void Rigidbody2D::setAngularDamping(float damping) {
  if (!validNumber(damping, "angularDamping")) return;
  angularDamping_ = std::max(0.0f, damping);
  if (record_) record_->body->SetAngularDamping(angularDamping_);
}

void Rigidbody2D::setFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (record_) {
    record_->body->SetFixedRotation(fixed);
    // Must follow SetFixedRotation, which makes Box2D work out the mass from the fixtures again
    // and so loses a mass or centre offset set here.
    world_->applyMass(*record_);
  }
}

void Rigidbody2D::setContinuous(bool on) {
  continuous_ = on;
  if (record_) record_->body->SetBullet(on);
}

Vec2 Rigidbody2D::velocity() const {
  // While a body exists velocity_ may be out of date: it holds the last value set, not the current
  // motion.
  return record_ ? fromB2(record_->body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
  if (!validNumber(v.x, "velocity") || !validNumber(v.y, "velocity")) return;
  velocity_ = v;
  // Box2D ignores this for a static body, though velocity_ still keeps the value.
  if (record_) record_->body->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return record_ ? record_->body->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (!validNumber(degreesPerSecond, "angularVelocity")) return;
  angularVelocity_ = degreesPerSecond;
  if (record_) record_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::addForce(Vec2 force) {
  // The finite test has to precede clamped(): a NaN length is not greater than the limit and would
  // pass through uncut.
  if (!record_ || !validNumber(force.x, "force") || !validNumber(force.y, "force")) return;
  if (record_->body->GetType() != b2_dynamicBody) return;
  const b2Vec2 f = toB2(clamped(force));
  // The force joins Box2D's sum for the next step, so two pushes of 10 N act as 20 N; true wakes a
  // sleeping body. The world is then told the cut force, not the one asked for.
  record_->body->ApplyForceToCenter(f, true);
  world_->forceAdded(*record_, f);
}

void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 worldPoint) {
  if (!record_ || !validNumber(force.x, "force") || !validNumber(force.y, "force") ||
      !validNumber(worldPoint.x, "force position") || !validNumber(worldPoint.y, "force position"))
    return;
  if (record_->body->GetType() != b2_dynamicBody) return;
  const b2Vec2 f = toB2(clamped(force));
  // A push off the centre of mass also turns the body.
  record_->body->ApplyForce(f, toB2(worldPoint), true);
  world_->forceAdded(*record_, f);
}

void Rigidbody2D::addTorque(float newtonMetres) {
  if (!record_ || !validNumber(newtonMetres, "torque")) return;
  // Box2D itself ignores torque on a body that is not dynamic, so the type is not tested here.
  record_->body->ApplyTorque(std::clamp(newtonMetres, -kMaxForce, kMaxForce), true);
}

void Rigidbody2D::teleport(Vec2 position) {
  if (record_) {
    world_->teleport(*record_, position);
    return;
  }
  if (!validNumber(position.x, "teleport position") || !validNumber(position.y, "teleport position")) return;
  // Without a body only the object moves, keeping its z. The stored velocities are cleared so that
  // a body made later starts at rest.
  gameObject().setPosition({position, gameObject().position().z});
  velocity_ = {};
  angularVelocity_ = 0;
}

Vec2 Rigidbody2D::position() const {
  // This is the body's origin, not its centre of mass. A transform moved by game code shows here
  // only after the next step's exchange.
  if (record_) return fromB2(record_->body->GetPosition());
  return gameObject().position().xy();
}

float Rigidbody2D::rotation() const {
  if (record_) return record_->body->GetAngle() * kRadToDeg;
  return gameObject().rotation();
}

bool Rigidbody2D::isAwake() const {
  return record_ && record_->body->IsAwake();
}

void Rigidbody2D::wakeUp() {
  if (record_) record_->body->SetAwake(true);
}

std::optional<nlohmann::json> Rigidbody2D::displayValue() const {
  // Indexed by the enum's number, so the order must match BodyType.
  static constexpr const char* kTypes[] = {"dynamic", "kinematic", "static"};
  const Vec2 p = position(), v = velocity();
  return nlohmann::json{{"type", kTypes[static_cast<int>(bodyType_)]},
                        {"position", {p.x, p.y}},
                        {"rotation", rotation()},
                        {"velocity", {v.x, v.y}},
                        {"angularVelocity", angularVelocity()},
                        {"mass", mass()}};
}

void Rigidbody2D::onEnable() {
  world_ = engine().system<PhysicsWorld>();
  if (!world_) {
    // Reported once per component, however often it is enabled again.
    if (!reportedNoWorld_)
      Log::line("physics: " + gameObject().path() + " has a Rigidbody2D but the engine has no PhysicsWorld");
    reportedNoWorld_ = true;
    return;
  }
  // The result is not needed, because the world, a friend of this class, sets record_ itself.
  world_->createBody(*this);
}

void Rigidbody2D::onDisable() {
  // A null world_ means there was no world or the component is already disabled, so a second call
  // does nothing; onDestroy relies on this.
  if (!world_) return;
  if (record_) {
    // Keep what the body was doing, for when it comes back.
    velocity_ = fromB2(record_->body->GetLinearVelocity());
    angularVelocity_ = record_->body->GetAngularVelocity() * kRadToDeg;
    // The velocities above must be read first, as the Box2D body is gone after this.
    world_->destroyBody(record_);
  }
  world_ = nullptr;
}

void Rigidbody2D::onDestroy() {
  onDisable();
}

}  // namespace engine
