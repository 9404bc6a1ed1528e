// The busiest killer map (the most stickmen and bodies), driven by the autopilot through its crowds:
// the engine's whole frame and its physics step against bare Box2D stepping the same world, frame
// by frame in the same run. The bare world is a copy of the engine's Box2D world made once the map
// is loaded (every body, fixture and joint, with the engine's rule of which fixtures may touch), and
// before every frame it is handed the engine's state (each body's type, place, speed and sleep, the
// motors, bodies removed), so that both step from the same state and do the same work. Which of the
// two goes first alternates every frame, and each order's ratio is shown too: the side that goes
// second meets caches the other has just filled with its own data.
// Targets: engine physics within 1.05 times bare Box2D, and no frame of the map over 2 ms of physics.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/process_statics.hpp"
#include "game/autopilot/autopilot_system.hpp"
#include "game/register_game.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/runtime/runtime.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaps = 12;
constexpr int kVehicle = 4;    // the six-wheeler, which drives the last stand to its flag
constexpr int kFrames = 2400;  // 40 s of driving: most of the map, through its crowds

std::unique_ptr<engine::Runtime> makeRuntime(const std::string& dataDir) {
  engine::RuntimeOptions o;
  o.contentDir = STICKDRIVE_CONTENT_DIR;
  o.dataDir = dataDir;
  o.logFile = false;
  o.seed = 1;
  auto made = engine::Runtime::create(std::move(o), registerGameComponents);
  if (!made) {
    std::fprintf(stderr, "%s\n", made.error().c_str());
    std::exit(1);
  }
  return std::move(made).value();
}

const b2World& worldOf(engine::Runtime& runtime) {
  return runtime.engine().system<engine::PhysicsWorld>()->box2d();
}

// The map with the most bodies once loaded (its stickmen's every part is one).
struct Busiest {
  std::string map;
  int bodies = 0, joints = 0;
};

Busiest findBusiest(engine::Runtime& runtime) {
  Busiest best;
  for (int n = 1; n <= kMaps; ++n) {
    const std::string map = "map" + std::to_string(n);
    ProcessStatics::shopSendIdPlayer = kVehicle;
    if (!runtime.engine().loadSceneNow(map)) continue;
    runtime.frame(1.0 / 60);
    const int bodies = worldOf(runtime).GetBodyCount();
    if (bodies > best.bodies) best = {map, bodies, worldOf(runtime).GetJointCount()};
  }
  return best;
}

b2Shape* copyShape(const b2Shape* shape, b2ChainShape& chain, b2PolygonShape& polygon, b2CircleShape& circle,
                   b2EdgeShape& edge) {
  switch (shape->GetType()) {
    case b2Shape::e_chain: {
      const auto* c = static_cast<const b2ChainShape*>(shape);
      chain.Clear();
      chain.CreateChain(c->m_vertices, c->m_count, c->m_prevVertex, c->m_nextVertex);
      return &chain;
    }
    case b2Shape::e_polygon:
      polygon = *static_cast<const b2PolygonShape*>(shape);
      return &polygon;
    case b2Shape::e_circle:
      circle = *static_cast<const b2CircleShape*>(shape);
      return &circle;
    case b2Shape::e_edge:
      edge = *static_cast<const b2EdgeShape*>(shape);
      return &edge;
    default:
      return nullptr;
  }
}

// Which pairs of fixtures may touch, decided as the engine decides it: by layer, and not within one
// collision group of one vehicle or ragdoll (the outermost object with a body above the collider).
struct FixtureRule {
  int layer = 0, group = 0;
  const engine::GameObject* scope = nullptr;
};

class SameRules : public b2ContactFilter {
 public:
  explicit SameRules(const engine::PhysicsWorld& engine) : engine_(engine) {}
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const auto* a = reinterpret_cast<const FixtureRule*>(fa->GetUserData().pointer);
    const auto* b = reinterpret_cast<const FixtureRule*>(fb->GetUserData().pointer);
    if (!a || !b) return true;
    if (!engine_.layersCollide(a->layer, b->layer)) return false;
    return !(a->group != 0 && a->group == b->group && a->scope == b->scope);
  }

 private:
  const engine::PhysicsWorld& engine_;
};

FixtureRule ruleOf(b2Fixture* f) {
  FixtureRule rule;
  auto* c = reinterpret_cast<engine::Collider2D*>(f->GetUserData().pointer);
  if (!c) return rule;
  rule.layer = c->layer();
  rule.group = c->group();
  engine::GameObject& o = c->gameObject();
  rule.scope = &o.root();
  for (const engine::GameObject* p = &o; p; p = p->parent())
    if (p->getComponent<engine::Rigidbody2D>()) rule.scope = p;
  return rule;
}

// Bare Box2D holding a copy of the engine's world, body for body.
class BareCopy {
 public:
  static constexpr float kDrift = 0.002f;  // metres (and radians) the copy may wander from the engine
  BareCopy(const b2World& from, const engine::PhysicsWorld& engine) : world_(from.GetGravity()), rules_(engine) {
    world_.SetContactFilter(&rules_);
    // Box2D lists its bodies, fixtures and joints newest first: made oldest first here, the copy's
    // lists come out in the engine's order, and its islands and contacts are solved in that order.
    std::vector<const b2Body*> bodies;
    for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end());
    for (const b2Body* b : bodies) {
      b2BodyDef def;
      def.type = b->GetType();
      def.position = b->GetPosition();
      def.angle = b->GetAngle();
      def.linearVelocity = b->GetLinearVelocity();
      def.angularVelocity = b->GetAngularVelocity();
      def.linearDamping = b->GetLinearDamping();
      def.angularDamping = b->GetAngularDamping();
      def.allowSleep = b->IsSleepingAllowed();
      def.awake = b->IsAwake();
      def.fixedRotation = b->IsFixedRotation();
      def.bullet = b->IsBullet();
      def.enabled = b->IsEnabled();
      def.gravityScale = b->GetGravityScale();
      b2Body* copy = world_.CreateBody(&def);
      std::vector<const b2Fixture*> fixtures;
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
      std::reverse(fixtures.begin(), fixtures.end());
      for (const b2Fixture* f : fixtures) {
        b2ChainShape chain;
        b2PolygonShape polygon;
        b2CircleShape circle;
        b2EdgeShape edge;
        b2FixtureDef fd;
        fd.shape = copyShape(f->GetShape(), chain, polygon, circle, edge);
        if (!fd.shape) continue;
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.density = f->GetDensity();
        fd.isSensor = f->IsSensor();
        fd.filter = f->GetFilterData();
        fixtureRules_.push_back(std::make_unique<FixtureRule>(ruleOf(const_cast<b2Fixture*>(f))));
        fd.userData.pointer = reinterpret_cast<std::uintptr_t>(fixtureRules_.back().get());
        copy->CreateFixture(&fd);
      }
      b2MassData mass;
      b->GetMassData(&mass);
      if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
      bodies_[b] = copy;
    }
    std::vector<const b2Joint*> joints;
    for (const b2Joint* j = from.GetJointList(); j; j = j->GetNext()) joints.push_back(j);
    std::reverse(joints.begin(), joints.end());
    for (const b2Joint* j : joints) copyJoint(j);
  }

  // Bodies the game removed from the engine's world since the last frame go from the copy too.
  void dropRemoved(const b2World& from) {
    if (from.GetBodyCount() == static_cast<int>(seen_)) return;
    std::unordered_set<const b2Body*> alive;
    for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) alive.insert(b);
    seen_ = alive.size();
    for (auto it = bodies_.begin(); it != bodies_.end();) {
      if (alive.count(it->first)) {
        ++it;
        continue;
      }
      for (auto w = wheels_.begin(); w != wheels_.end();)
        w = (w->second->GetBodyA() == it->second || w->second->GetBodyB() == it->second) ? wheels_.erase(w) : ++w;
      world_.DestroyBody(it->second);
      it = bodies_.erase(it);
    }
  }

  // The engine's world as it is now, handed to the copy as the engine hands its components' state
  // to Box2D before a step: each body's type, place, speed and sleep (ragdolls loosened, bodies
  // moved), and the motors.
  void handOver(const b2World& from) {
    for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
      auto it = bodies_.find(b);
      if (it == bodies_.end()) continue;  // made during the run (an effect): not in the copy
      b2Body* copy = it->second;
      if (copy->GetType() != b->GetType()) copy->SetType(b->GetType());
      if (copy->IsEnabled() != b->IsEnabled()) copy->SetEnabled(b->IsEnabled());
      if (b->GetType() == b2_staticBody) continue;
      // Moved back only when it has drifted: a body set in place has its broad-phase box rebuilt
      // without the room Box2D leaves for its motion, which would cost the copy work of its own.
      if (b2DistanceSquared(copy->GetPosition(), b->GetPosition()) > kDrift * kDrift ||
          std::fabs(copy->GetAngle() - b->GetAngle()) > kDrift)
        copy->SetTransform(b->GetPosition(), b->GetAngle());
      copy->SetLinearVelocity(b->GetLinearVelocity());
      copy->SetAngularVelocity(b->GetAngularVelocity());
      if (copy->IsAwake() != b->IsAwake()) copy->SetAwake(b->IsAwake());
    }
    for (auto& [engineJoint, to] : wheels_) {
      const auto* w = static_cast<const b2WheelJoint*>(engineJoint);
      to->SetMotorSpeed(w->GetMotorSpeed());
      to->SetMaxMotorTorque(w->GetMaxMotorTorque());
      to->EnableMotor(w->IsMotorEnabled());
    }
  }

  void step() { world_.Step(1.0f / 60, 8, 3); }
  const b2World& world() const { return world_; }
  int bodyCount() const { return world_.GetBodyCount(); }

 private:
  void copyJoint(const b2Joint* j) {
    b2Body* a = bodies_[const_cast<b2Joint*>(j)->GetBodyA()];
    b2Body* b = bodies_[const_cast<b2Joint*>(j)->GetBodyB()];
    if (j->GetType() == e_wheelJoint) {
      const auto* w = static_cast<const b2WheelJoint*>(j);
      b2WheelJointDef d;
      d.bodyA = a;
      d.bodyB = b;
      d.localAnchorA = w->GetLocalAnchorA();
      d.localAnchorB = w->GetLocalAnchorB();
      d.localAxisA = w->GetLocalAxisA();
      d.enableLimit = w->IsLimitEnabled();
      d.lowerTranslation = w->GetLowerLimit();
      d.upperTranslation = w->GetUpperLimit();
      d.enableMotor = w->IsMotorEnabled();
      d.maxMotorTorque = w->GetMaxMotorTorque();
      d.motorSpeed = w->GetMotorSpeed();
      d.stiffness = w->GetStiffness();
      d.damping = w->GetDamping();
      d.collideConnected = j->GetCollideConnected();
      wheels_[j] = static_cast<b2WheelJoint*>(world_.CreateJoint(&d));
    } else if (j->GetType() == e_revoluteJoint) {
      const auto* r = static_cast<const b2RevoluteJoint*>(j);
      b2RevoluteJointDef d;
      d.bodyA = a;
      d.bodyB = b;
      d.localAnchorA = r->GetLocalAnchorA();
      d.localAnchorB = r->GetLocalAnchorB();
      d.referenceAngle = r->GetReferenceAngle();
      d.enableLimit = r->IsLimitEnabled();
      d.lowerAngle = r->GetLowerLimit();
      d.upperAngle = r->GetUpperLimit();
      d.enableMotor = r->IsMotorEnabled();
      d.maxMotorTorque = r->GetMaxMotorTorque();
      d.motorSpeed = r->GetMotorSpeed();
      d.collideConnected = j->GetCollideConnected();
      world_.CreateJoint(&d);
    }
  }

  b2World world_;
  SameRules rules_;
  std::vector<std::unique_ptr<FixtureRule>> fixtureRules_;
  std::unordered_map<const b2Body*, b2Body*> bodies_;
  std::unordered_map<const b2Joint*, b2WheelJoint*> wheels_;
  std::size_t seen_ = 0;
};

// The busiest map's run: per frame, the engine's whole frame, the physics share of it, and bare
// Box2D's step of the same world.
void BM_BusiestMapEngineOverBox2D(benchmark::State& state) {
  engine::Log::setStderrEnabled(false);
  char dir[] = "/tmp/stickdrive-arena-bench-XXXXXX";
  if (!::mkdtemp(dir)) std::exit(1);
  double frameSeconds = 0, physicsSeconds = 0, bareSeconds = 0;
  double orderSums[2][2] = {};  // [engine first, Box2D first][engine physics, Box2D]
  std::vector<double> physicsFrames, bareFrames;
  Busiest busiest;
  for (auto _ : state) {
    state.PauseTiming();
    auto runtime = makeRuntime(dir);
    busiest = findBusiest(*runtime);
    ProcessStatics::shopSendIdPlayer = kVehicle;
    ProcessStatics::headhumanIsPlayerDie = false;
    if (!runtime->engine().loadSceneNow(busiest.map)) std::exit(1);
    auto* physics = runtime->engine().system<engine::PhysicsWorld>();
    auto& pilot = autopilot::AutopilotSystem::of(runtime->engine());
    runtime->frame(1.0 / 60);  // the vehicle comes in
    BareCopy bare(physics->box2d(), *physics);
    pilot.setEnabled(runtime->engine(), true);
    state.ResumeTiming();
    // Until the flag is reached and the game freezes (or the time runs out).
    for (int i = 0; i < kFrames && runtime->engine().timeScale() > 0; ++i) {
      state.PauseTiming();
      bare.dropRemoved(physics->box2d());
      state.ResumeTiming();
      double engineFrame = 0, bareStep = 0;
      auto runEngine = [&] {
        const auto t0 = Clock::now();
        runtime->frame(1.0 / 60);
        engineFrame = std::chrono::duration<double>(Clock::now() - t0).count();
      };
      // The bare world steps from the state the engine's world has before its frame.
      auto runBare = [&] {
        const auto t0 = Clock::now();
        bare.step();
        bareStep = std::chrono::duration<double>(Clock::now() - t0).count();
      };
      state.PauseTiming();
      bare.handOver(physics->box2d());
      state.ResumeTiming();
      if (i % 2 == 0) {
        runEngine();
        runBare();
      } else {
        runBare();
        runEngine();
      }
      orderSums[i % 2][0] += physics->lastFrameSeconds();
      orderSums[i % 2][1] += bareStep;
      frameSeconds += engineFrame;
      physicsSeconds += physics->lastFrameSeconds();
      bareSeconds += bareStep;
      physicsFrames.push_back(physics->lastFrameSeconds());
      bareFrames.push_back(bareStep);
    }
  }
  std::filesystem::remove_all(dir);
  const double frames = static_cast<double>(physicsFrames.size());
  std::sort(physicsFrames.begin(), physicsFrames.end());
  std::sort(bareFrames.begin(), bareFrames.end());
  auto percentile = [&](const std::vector<double>& v, double p) {
    return v[static_cast<std::size_t>(p * (frames - 1))] * 1e3;
  };
  state.SetLabel(busiest.map);
  state.counters["bodies"] = busiest.bodies;
  state.counters["joints"] = busiest.joints;
  state.counters["frames"] = frames;
  state.counters["frame_us"] = frameSeconds / frames * 1e6;
  state.counters["physics_us"] = physicsSeconds / frames * 1e6;
  state.counters["box2d_us"] = bareSeconds / frames * 1e6;
  state.counters["physics_ratio"] = physicsSeconds / bareSeconds;
  state.counters["frame_ratio"] = frameSeconds / bareSeconds;
  // Each side's time when it went first and when it went second.
  state.counters["engine_first_ratio"] = orderSums[0][0] / orderSums[0][1];
  state.counters["box2d_first_ratio"] = orderSums[1][0] / orderSums[1][1];
  // The slow frames are the crowds being knocked loose; bare Box2D has them too.
  state.counters["physics_p50_ms"] = percentile(physicsFrames, 0.5);
  state.counters["physics_p99_ms"] = percentile(physicsFrames, 0.99);
  state.counters["physics_max_ms"] = percentile(physicsFrames, 1.0);
  state.counters["box2d_p99_ms"] = percentile(bareFrames, 0.99);
  state.counters["box2d_max_ms"] = percentile(bareFrames, 1.0);
}
BENCHMARK(BM_BusiestMapEngineOverBox2D)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
