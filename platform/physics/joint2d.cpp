/*
 * Ties a joint component to its Box2D joint. Most setters store a value and call rebuild, which
 * passes the component through the world's jointDisabled and jointEnabled; tryCreate does the
 * making: it finds both bodies, turns the anchors into body space and calls the derived class's
 * create. While world_ is null, before onEnable or after onDisable, setters only store.
 */
#include "platform/physics/joint2d.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/body_record.hpp"
#include "platform/physics/box2d_units.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace engine {

using physics::fromB2;
using physics::toB2;

namespace {
Vec2 scaled(Vec2 v, Vec2 s) {
  return {v.x * s.x, v.y * s.y};
}
// Undoes scaled: 6 at scale 2 becomes 3. An axis with zero scale cannot be undone and gives 0.
Vec2 unscaled(Vec2 v, Vec2 s) {
  return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f};
}
}  // namespace

void Joint2D::setConnectedBody(Rigidbody2D* body) {
  connected_.body = Ref<Rigidbody2D>(body);
  connected_.named = body != nullptr;
  // Makes tryCreate work out the automatic anchor afresh, as the old one was measured in the
  // former body's frame.
  resolvedAuto_ = false;
  rebuild();
}

void Joint2D::setAnchor(Vec2 anchor) {
  if (!physics::finite(anchor)) return;
  anchor_ = anchor;
  resolvedAuto_ = false;
  rebuild();
}

void Joint2D::setConnectedAnchor(Vec2 anchor) {
  if (!physics::finite(anchor)) return;
  connectedAnchor_ = anchor;
  // An anchor given by hand switches the automatic one off; otherwise tryCreate could overwrite
  // it.
  autoConnectedAnchor_ = false;
  rebuild();
}

void Joint2D::setAutoConfigureConnectedAnchor(bool on) {
  autoConnectedAnchor_ = on;
  // There is no rebuild here: an existing joint keeps its anchor, and the setting counts the next
  // time one is made.
  resolvedAuto_ = false;
}

void Joint2D::setCollideConnected(bool on) {
  collideConnected_ = on;
  rebuild();
}

Result<void> Joint2D::checkConnection() const {
  if (!connected_.named && !connected_.body)
    return fail(std::string("a ") + kindName() +
                " needs a \"connectedBody\": the path of the object whose Rigidbody2D it holds");
  if (!physics::finite(anchor_) || !physics::finite(connectedAnchor_)) return fail("anchors must be finite");
  return {};
}

void Joint2D::rebuild() {
  if (!world_) return;
  // The old joint has to go first, because tryCreate returns at once while joint_ is set. Without
  // a joint the call below still runs, which gives a waiting component another try.
  if (joint_) world_->jointDisabled(*this);
  world_->jointEnabled(*this);
}

bool Joint2D::tryCreate(bool reportProblems) {
  if (!world_) return false;
  if (joint_) return true;
  auto report = [this, reportProblems](const std::string& what) {
    if (!reportProblems) return;
    if (!reportedError_) Log::line("physics: " + gameObject().path() + " " + kindName() + ": " + what);
    reportedError_ = true;
  };
  Rigidbody2D* own = nullptr;
  // With several Rigidbody2D components, the last one that has a Box2D body wins; if none has, the
  // first is kept.
  for (auto* rb : gameObject().getComponents<Rigidbody2D>())
    if (!own || rb->box2dBody()) own = rb;
  if (!own) {
    report("needs a Rigidbody2D on its own object");
    return false;
  }
  Rigidbody2D* other = connected_.body.get();
  if (!other) {
    report(connected_.named ? "its connected body is gone" : "has no connected body");
    return false;
  }
  if (other == own) {
    report("is connected to its own body");
    return false;
  }
  b2Body* a = own->box2dBody();
  b2Body* b = other->box2dBody();
  if (!a || !b) return false;  // waits for the body to exist
  if (a == b) return false;

  const Vec2 scaleA = own->gameObject().lossyScale();
  const b2Vec2 localA = toB2(scaled(anchor_, scaleA));
  const Vec2 scaleB = other->gameObject().lossyScale();
  if (autoConnectedAnchor_ && !resolvedAuto_) {
    // Finds where the own anchor lies in the other body's frame, then removes the scale that
    // localB puts back. With unrotated bodies at (0,0) and (4,0), a zero anchor and scale 2 on the
    // other, the local point (-4,0) is stored as (-2,0).
    connectedAnchor_ = unscaled(fromB2(b->GetLocalPoint(a->GetWorldPoint(localA))), scaleB);
    resolvedAuto_ = true;
  }
  const b2Vec2 localB = toB2(scaled(connectedAnchor_, scaleB));
  joint_ = create(*world_->world_, a, b, localA, localB);
  if (!joint_) return false;
  // SayGoodbye in the contact handler finds the component through this pointer when Box2D destroys
  // the joint along with a body.
  joint_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(this);
  massesChanged();
  // Success clears the flag, so a later problem is logged again.
  reportedError_ = false;
  return true;
}

void Joint2D::onEnable() {
  world_ = engine().system<PhysicsWorld>();
  if (!world_) {
    if (!reportedError_)
      Log::line("physics: " + gameObject().path() + " has a joint but the engine has no PhysicsWorld");
    reportedError_ = true;
    return;
  }
  world_->jointEnabled(*this);
}

void Joint2D::onDisable() {
  if (!world_) return;
  world_->jointDisabled(*this);
  world_ = nullptr;
}

void Joint2D::onDestroy() {
  onDisable();
}

}  // namespace engine
