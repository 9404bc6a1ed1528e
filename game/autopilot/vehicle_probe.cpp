#include "game/autopilot/vehicle_probe.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/wheel_joint2d.hpp"
#include "vehicles/survival_vehicle.hpp"

namespace autopilot {

using engine::Vec2;

namespace {

constexpr float kGravity = 9.81f;
// A fall of this much a metre (12 degrees) is a steep way down.
constexpr float kSteepFall = 0.21f;

// The nearest solid fixture along a ray that is not part of the vehicle.
class NearestSolid : public b2RayCastCallback {
 public:
  explicit NearestSolid(const std::vector<const b2Body*>& own) : own_(own) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (fixture->IsSensor() || std::find(own_.begin(), own_.end(), fixture->GetBody()) != own_.end())
      return -1;  // look through it
    // Loose things on the road (crates, bales) are knocked aside, not driven on: the road is what
    // lies under them; so are the stickmen standing still (kinematic) until the vehicle runs into
    // them. A moving body tagged as ground is a plank of a bridge.
    const auto* collider = reinterpret_cast<const engine::Collider2D*>(fixture->GetUserData().pointer);
    const bool moves = fixture->GetBody()->GetType() != b2_staticBody;
    const bool ground = collider && collider->gameObject().tag() == "ground";
    if (moves && !ground) return -1;
    found = true;
    loose = moves;
    hitPoint = point;
    hitNormal = normal;
    return fraction;  // only nearer hits from now on
  }
  bool found = false, loose = false;
  b2Vec2 hitPoint{0, 0}, hitNormal{0, 1};

 private:
  const std::vector<const b2Body*>& own_;
};

}  // namespace

bool VehicleProbe::attach(engine::Engine& engine) {
  if (attached()) return true;
  detach();
  // The survival vehicle names its two wheels; the arena vehicle drives every wheel joint it has.
  engine::Component* controller = nullptr;
  std::vector<engine::WheelJoint2D*> wheels;
  if (SurvivalVehicle* survival = engine.findFirst<SurvivalVehicle>()) {
    controller = survival;
    wheels = {survival->backWheel.get(), survival->frontWheel.get()};
  } else if ((controller = engine.findFirstByTypeName("PlayerControler2"))) {
    controller->gameObject().getComponentsInChildren(wheels);
  }
  if (!controller) return false;
  auto* chassis = controller->gameObject().getComponent<engine::Rigidbody2D>();
  engine::Rigidbody2D *back = nullptr, *front = nullptr;
  for (engine::WheelJoint2D* wheel : wheels) {
    engine::Rigidbody2D* tyre = wheel ? wheel->connectedBody() : nullptr;
    if (!tyre) return false;
    if (!back || tyre->position().x < back->position().x) back = tyre;
    if (!front || tyre->position().x > front->position().x) front = tyre;
  }
  if (!chassis || !back || !front || back == front) return false;
  controller_ = engine::ComponentRefBase(controller);
  chassis_ = engine::Ref<engine::Rigidbody2D>(chassis);
  backWheel_ = engine::Ref<engine::Rigidbody2D>(back);
  frontWheel_ = engine::Ref<engine::Rigidbody2D>(front);
  std::vector<engine::Rigidbody2D*> bodies;
  controller->gameObject().getComponentsInChildren<engine::Rigidbody2D>(bodies, true);
  for (auto* b : bodies) parts_.emplace_back(b);
  return true;
}

bool VehicleProbe::attached() const {
  return controller_.getBase() && chassis_ && backWheel_ && frontWheel_;
}

void VehicleProbe::detach() {
  controller_ = {};
  chassis_ = backWheel_ = frontWheel_ = {};
  parts_.clear();
}

engine::GameObject* VehicleProbe::vehicle() const {
  engine::Component* controller = controller_.getBase();
  return controller ? &controller->gameObject() : nullptr;
}

Vec2 VehicleProbe::position() const {
  return chassis_ ? chassis_->position() : Vec2{};
}

void VehicleProbe::gatherOwnBodies() const {
  ownBodies_.clear();
  for (const auto& part : parts_)
    if (part)
      if (const b2Body* body = part->box2dBody()) ownBodies_.push_back(body);
}

bool VehicleProbe::touching(const engine::Rigidbody2D* wheel) {
  const b2Body* body = wheel ? wheel->box2dBody() : nullptr;
  if (!body) return false;
  for (const b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
    const b2Contact* c = e->contact;
    if (c->IsTouching() && !c->GetFixtureA()->IsSensor() && !c->GetFixtureB()->IsSensor()) return true;
  }
  return false;
}

VehicleProbe::Hit VehicleProbe::groundBelow(engine::PhysicsWorld* physics, Vec2 from, float depth) const {
  Hit hit;
  if (!physics) return hit;
  NearestSolid ray(ownBodies_);
  physics->box2d().RayCast(&ray, {from.x, from.y}, {from.x, from.y - depth});
  if (!ray.found) return hit;
  hit.found = true;
  hit.loose = ray.loose;
  hit.point = {ray.hitPoint.x, ray.hitPoint.y};
  hit.slope = std::atan2(-ray.hitNormal.x, ray.hitNormal.y) * engine::kRadToDeg;
  return hit;
}

float VehicleProbe::slopeAround(engine::PhysicsWorld* physics, float x, float fromY, bool& seen) const {
  // Two rays a metre either side give the lie of the ground, not of one edge of it.
  const Hit a = groundBelow(physics, {x - 1.0f, fromY}, 80);
  const Hit b = groundBelow(physics, {x + 1.0f, fromY}, 80);
  seen = a.found && b.found;
  if (!seen) return a.found ? a.slope : (b.found ? b.slope : 0);
  return std::atan2(b.point.y - a.point.y, b.point.x - a.point.x) * engine::kRadToDeg;
}

VehicleReading VehicleProbe::read(engine::Engine& engine) const {
  VehicleReading r;
  if (!attached()) return r;
  // Some fifty rays a frame: the world and the vehicle's own bodies are looked up once for all.
  auto* physics = engine.system<engine::PhysicsWorld>();
  gatherOwnBodies();
  r.pitch = std::remainder(chassis_->rotation(), 360.0f);
  r.angularVelocity = chassis_->angularVelocity();
  const Vec2 v = chassis_->velocity();
  r.speedX = v.x;
  r.speedY = v.y;
  r.backWheelOnGround = touching(backWheel_.get());
  r.frontWheelOnGround = touching(frontWheel_.get());

  const Vec2 at = chassis_->position();
  const Vec2 back = backWheel_->position(), front = frontWheel_->position();
  const float top = std::max({at.y, back.y, front.y}) + 1.5f;
  // The ground under the wheels: its slope is what the body should lie at.
  const Hit underBack = groundBelow(physics, {back.x, top}, 80);
  const Hit underFront = groundBelow(physics, {front.x, top}, 80);
  const Hit under = groundBelow(physics, {at.x, top}, 80);
  r.groundSeen = under.found || underBack.found || underFront.found;
  if (underBack.found && underFront.found && front.x - back.x > 0.5f)
    r.groundSlope =
        std::atan2(underFront.point.y - underBack.point.y, underFront.point.x - underBack.point.x) * engine::kRadToDeg;
  else
    r.groundSlope = under.found ? under.slope : 0;
  r.heightAboveGround = under.found ? at.y - under.point.y : 1000.0f;
  const float level = under.found ? under.point.y : at.y;

  // The path the vehicle would take if nothing held it up: where it meets the ground is where it
  // lands (or, on the road, 0 s: the road bends down less than the path).
  constexpr float step = 1.0f / 20;
  r.landingSlope = r.groundSlope;
  for (float t = step; t <= 3.0f; t += step) {
    const Vec2 p{at.x + v.x * t, at.y + v.y * t - kGravity * t * t / 2};
    const Hit g = groundBelow(physics, {p.x, std::max(top, p.y + 3)}, 120);
    if (g.found && p.y > g.point.y + 0.05f) continue;
    if (t > step * 1.5f) {
      r.flightTime = t;
      r.landingDrop = level - (g.found ? g.point.y : p.y);
      bool seen = false;
      const float slope = slopeAround(physics, p.x, std::max(top, p.y + 3), seen);
      if (seen) r.landingSlope = slope;
    }
    break;
  }

  // The road ahead, a metre at a time.
  constexpr int kAhead = 36;
  float road[kAhead + 1];
  bool seen[kAhead + 1], loose[kAhead + 1];
  for (int d = 0; d <= kAhead; ++d) {
    const Hit g = groundBelow(physics, {at.x + static_cast<float>(d), top + 2}, 120);
    seen[d] = g.found;
    loose[d] = g.loose;
    road[d] = g.found ? g.point.y : level - 100;
  }
  // A hole that the road comes back from, within a second or so of driving: a jump. It starts
  // where the road drops away at once, and the far side is not much lower than that edge.
  const int reach = static_cast<int>(std::clamp(std::fabs(v.x) * 1.0f + 2, 3.0f, 24.0f));
  auto comesBack = [&](int from, float height, int within) {
    for (int d = from; d <= std::min(kAhead, from + within); ++d)
      if (road[d] > height) return true;
    return false;
  };
  for (int d = 1; d <= reach && !r.pitAhead; ++d)
    if (seen[d - 1] && road[d - 1] - road[d] > 2.0f && comesBack(d + 1, road[d - 1] - 3.5f, 16)) r.pitAhead = true;
  // Bombs on the road ahead (the arena levels' bomb fields), within about a second and a half.
  const float bombReach = std::clamp(std::fabs(v.x) * 1.5f + 6, 10.0f, 30.0f);
  for (const engine::GameObject* bomb : engine.findWithTag("bomb")) {
    const Vec2 b = bomb->position().xy();
    const float ahead = b.x - at.x;
    if (ahead > 0.5f && ahead < bombReach && std::fabs(b.y - at.y) < 6 && (r.bombAhead < 0 || ahead < r.bombAhead))
      r.bombAhead = ahead;
  }
  // Crests the vehicle would fly off at its speed, where the road then falls away for good: how
  // fast it may go now to stay on the road there, braking on the way.
  constexpr float kBraking = 4.0f;  // what a careful player counts on when slowing (PilotSettings::braking)
  for (int d = 1; d < kAhead; ++d) {
    if (!seen[d - 1] || !seen[d] || !seen[d + 1]) continue;
    const float slope = (road[d + 1] - road[d - 1]) / 2;
    const float bend = -(road[d + 1] - 2 * road[d] + road[d - 1]) / std::pow(1 + slope * slope, 1.5f);
    if (bend < 0.02f) continue;
    int deep = -1;  // where the road is 3 m below the crest
    for (int k = d + 1; k <= std::min(kAhead, d + 14) && deep < 0; ++k)
      if (road[d] - road[k] > 3.0f) deep = k;
    if (deep < 0 || comesBack(deep, road[d] - 2.0f, 16)) continue;
    const float stayOn = std::sqrt(kGravity / std::sqrt(1 + slope * slope) / bend);
    r.safeSpeedAhead = std::min(r.safeSpeedAhead, std::sqrt(stayOn * stayOn + 2 * kBraking * static_cast<float>(d)));
  }
  // A plank bridge sags and sways under the wheels: it is met at a modest speed.
  constexpr float kLooseSpeed = 10;
  for (int d = 1; d <= std::min(kAhead, reach + 8); ++d)
    if (loose[d]) {
      r.safeSpeedAhead =
          std::min(r.safeSpeedAhead, std::sqrt(kLooseSpeed * kLooseSpeed + 2 * kBraking * static_cast<float>(d)));
      break;
    }
  // How far to the first stretch of road that falls away steeply.
  for (int d = 1; d < std::min(kAhead, reach + 8); ++d)
    if (seen[d] && seen[d + 1] && road[d + 1] - road[d] < -kSteepFall) {
      r.steepDescentAhead = static_cast<float>(d);
      break;
    }
  // Where the road turns up sharply (the foot of a wall, a wreck's bonnet, a step) the
  // wheels are kicked up: the sharper the turn, the slower the pilot meets it.
  for (int d = 1; d < std::min(kAhead, reach + 8); ++d) {
    if (!seen[d - 1] || !seen[d] || !seen[d + 1]) continue;
    const float turn = (road[d + 1] - road[d]) - (road[d] - road[d - 1]);
    // The far wall of a hole is only met by a vehicle that falls in.
    if (turn <= 0.3f || road[d] < level - 2.5f) continue;
    const float meet = std::max(7.0f, 14.0f - 10.0f * (turn - 0.3f));
    r.safeSpeedAhead = std::min(r.safeSpeedAhead, std::sqrt(meet * meet + 2 * kBraking * static_cast<float>(d)));
  }
  return r;
}

}  // namespace autopilot
