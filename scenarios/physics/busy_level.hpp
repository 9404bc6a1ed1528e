#pragma once
// A busy level in small, described once and built two ways: through the engine's physics components
// (EngineLevel) and directly in Box2D (BareLevel), in the same order with the same masses, filters
// and continuous-collision rule, so the two run the same course bit for bit. The physics benchmark
// times one against the other; a test checks that they agree.
//
// The level: an edge-chain terrain of 2,000 points; a vehicle (chassis, two wheels on motorised wheel
// joints, a six-part driver on hinges) driven with the game's motor settings every frame; 50 crates;
// 20 six-part ragdolls on hinges; 30 coin triggers along the road.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/hinge_joint2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/physics/wheel_joint2d.hpp"

namespace busy_level {

using namespace engine;

// ---------------------------------------------------------------- the level, described once

struct ShapeDesc {
  enum Kind { Box, Circle, Chain } kind = Box;
  Vec2 size{1, 1};
  float radius = 0.5f;
  std::vector<Vec2> points;
  float friction = 0.4f;
  float density = 1;
  bool trigger = false;
};

struct BodyDesc {
  const char* name = "body";
  int parent = -1;  // index of the body whose object this one's object hangs under (-1: a root)
  bool hasBody = true;
  BodyType type = BodyType::Dynamic;
  Vec2 position;
  float mass = 0;
  Vec2 comOffset{};
  bool vehicle = false;  // in the vehicle's group: its parts never touch each other
  ShapeDesc shape;
};

struct JointDesc {
  bool wheel = true;
  int a = 0, b = 0;
  Vec2 anchorA;  // in a's frame; b's is worked out so the joint holds them where they are
  float lower = 0, upper = 0;
};

struct Level {
  std::vector<BodyDesc> bodies;
  std::vector<JointDesc> joints;
  int chassis = 0, backWheel = 0, frontWheel = 0;
};

inline float groundAt(float x) {
  return 2.5f * std::sin(x * 0.02f) + 0.4f * std::sin(x * 0.31f);
}

inline int add(Level& l, BodyDesc d) {
  l.bodies.push_back(std::move(d));
  return static_cast<int>(l.bodies.size()) - 1;
}

inline BodyDesc boxBody(const char* name, Vec2 p, Vec2 size, float density, int parent = -1, bool vehicle = false) {
  BodyDesc d;
  d.name = name;
  d.position = p;
  d.parent = parent;
  d.vehicle = vehicle;
  d.shape.kind = ShapeDesc::Box;
  d.shape.size = size;
  d.shape.density = density;
  return d;
}

inline Level busyLevel() {
  Level l;
  BodyDesc ground;
  ground.name = "ground";
  ground.hasBody = false;
  ground.type = BodyType::Static;
  ground.shape.kind = ShapeDesc::Chain;
  ground.shape.friction = 0.7f;
  for (int i = 0; i < 2000; ++i) {
    const float x = -20.0f + static_cast<float>(i);
    ground.shape.points.push_back({x, groundAt(x)});
  }
  add(l, ground);

  // The vehicle.
  const Vec2 start{0, groundAt(0) + 1.2f};
  BodyDesc chassis = boxBody("vehicle", start, {2.8f, 0.5f}, 1, -1, true);
  chassis.mass = 1500;
  chassis.comOffset = {0, -0.3f};
  l.chassis = add(l, chassis);
  for (float dx : {-1.3f, 1.3f}) {
    BodyDesc wheel;
    wheel.name = dx < 0 ? "backWheel" : "frontWheel";
    wheel.parent = l.chassis;
    wheel.position = start + Vec2{dx, -0.6f};
    wheel.mass = 60;
    wheel.vehicle = true;
    wheel.shape.kind = ShapeDesc::Circle;
    wheel.shape.radius = 0.4f;
    wheel.shape.friction = 0.7f;
    const int w = add(l, wheel);
    (dx < 0 ? l.backWheel : l.frontWheel) = w;
    l.joints.push_back({true, l.chassis, w, {dx, -0.6f}});
  }
  // The driver: torso on the seat, head, upper and lower arm, thigh and shin.
  const int torso = add(l, boxBody("torso", start + Vec2{0, 0.75f}, {0.3f, 0.7f}, 100, l.chassis, true));
  l.joints.push_back({false, l.chassis, torso, {0, 0.4f}, -20, 20});
  const int head = add(l, boxBody("head", start + Vec2{0, 1.3f}, {0.3f, 0.3f}, 100, l.chassis, true));
  l.joints.push_back({false, torso, head, {0, 0.4f}, -30, 30});
  const int arm = add(l, boxBody("arm", start + Vec2{0.25f, 0.9f}, {0.4f, 0.12f}, 100, l.chassis, true));
  l.joints.push_back({false, torso, arm, {0.1f, 0.15f}, -60, 60});
  const int forearm = add(l, boxBody("forearm", start + Vec2{0.6f, 0.9f}, {0.35f, 0.1f}, 100, l.chassis, true));
  l.joints.push_back({false, arm, forearm, {0.2f, 0}, -60, 60});
  const int thigh = add(l, boxBody("thigh", start + Vec2{0.3f, 0.45f}, {0.45f, 0.14f}, 100, l.chassis, true));
  l.joints.push_back({false, torso, thigh, {0.05f, -0.3f}, -45, 45});
  const int shin = add(l, boxBody("shin", start + Vec2{0.55f, 0.2f}, {0.12f, 0.4f}, 100, l.chassis, true));
  l.joints.push_back({false, thigh, shin, {0.22f, 0}, -45, 45});

  // 50 crates along the road.
  for (int i = 0; i < 50; ++i) {
    const float x = 40.0f + static_cast<float>(i) * 35;
    add(l, boxBody("crate", {x, groundAt(x) + 0.4f}, {0.5f, 0.5f}, 60));
  }
  // 20 ragdolls of six parts.
  for (int i = 0; i < 20; ++i) {
    const float x = 60.0f + static_cast<float>(i) * 85;
    const float g = groundAt(x);
    const int t = add(l, boxBody("ragdoll", {x, g + 1.3f}, {0.3f, 0.7f}, 80));
    const int h = add(l, boxBody("ragdollHead", {x, g + 1.85f}, {0.3f, 0.3f}, 80, t));
    l.joints.push_back({false, t, h, {0, 0.4f}, -30, 30});
    for (float side : {-1.0f, 1.0f}) {
      const int a = add(l, boxBody("ragdollArm", {x + side * 0.3f, g + 1.45f}, {0.35f, 0.1f}, 80, t));
      l.joints.push_back({false, t, a, {side * 0.15f, 0.3f}, -80, 80});
      const int leg = add(l, boxBody("ragdollLeg", {x + side * 0.1f, g + 0.55f}, {0.12f, 0.8f}, 80, t));
      l.joints.push_back({false, t, leg, {side * 0.1f, -0.35f}, -40, 40});
    }
  }
  // 30 coin triggers the vehicle drives through.
  for (int i = 0; i < 30; ++i) {
    const float x = 20.0f + static_cast<float>(i) * 55;
    BodyDesc coin;
    coin.name = "coin";
    coin.hasBody = false;
    coin.type = BodyType::Static;
    coin.position = {x, groundAt(x) + 1.2f};
    coin.shape.kind = ShapeDesc::Box;
    coin.shape.size = {0.6f, 0.6f};
    coin.shape.trigger = true;
    add(l, coin);
  }
  return l;
}

// The game's drive model: the motor ramps while the pedal is held.
inline JointMotor2D motorFor(int frame) {
  return {static_cast<float>(2000 + frame), 600000};
}

// ---------------------------------------------------------------- the engine's world

class CoinCounter : public Component {
 public:
  int coins = 0;
  void onTriggerEnter(Component& other) override {
    if (other.gameObject().name() == "coin") ++coins;
  }
};

class EngineLevel {
 public:
  explicit EngineLevel(const Level& level) {
    physics_ = &static_cast<PhysicsWorld&>(engine_.addSystem(std::make_unique<PhysicsWorld>(engine_)));
    std::vector<GameObject*> objects;
    for (const BodyDesc& d : level.bodies) {
      GameObject* parent = d.parent >= 0 ? objects[static_cast<std::size_t>(d.parent)] : nullptr;
      GameObject& o = engine_.createObject(d.name, parent);
      o.setActive(false);
      o.setPosition({d.position, 0});
      if (d.hasBody) {
        auto& rb = o.addComponent<Rigidbody2D>();
        rb.setBodyType(d.type);
        rb.setMass(d.mass);
        rb.setCenterOfMassOffset(d.comOffset);
      }
      Collider2D* c = nullptr;
      switch (d.shape.kind) {
        case ShapeDesc::Box: {
          auto& b = o.addComponent<BoxCollider2D>();
          b.setSize(d.shape.size);
          c = &b;
          break;
        }
        case ShapeDesc::Circle: {
          auto& b = o.addComponent<CircleCollider2D>();
          b.setRadius(d.shape.radius);
          c = &b;
          break;
        }
        case ShapeDesc::Chain: {
          auto& b = o.addComponent<EdgeCollider2D>();
          b.setPoints(d.shape.points);
          c = &b;
          break;
        }
      }
      c->setFriction(d.shape.friction);
      c->setDensity(d.shape.density);
      c->setTrigger(d.shape.trigger);
      if (d.vehicle) c->setGroup(1);
      objects.push_back(&o);
    }
    // Made live in the order of the description (a parent always comes before its children), so
    // Box2D holds its bodies in the same order as the bare world.
    for (GameObject* o : objects) o->setActive(true);
    for (const JointDesc& j : level.joints) {
      GameObject& a = *objects[static_cast<std::size_t>(j.a)];
      Rigidbody2D* b = objects[static_cast<std::size_t>(j.b)]->getComponent<Rigidbody2D>();
      if (j.wheel) {
        auto& w = a.addComponent<WheelJoint2D>();
        w.setSuspension(4, 0.7f, 90);
        w.setAnchor(j.anchorA);
        w.setConnectedBody(b);
        wheels_.push_back(&w);
      } else {
        auto& h = a.addComponent<HingeJoint2D>();
        h.setLimits(true, j.lower, j.upper);
        h.setAnchor(j.anchorA);
        h.setConnectedBody(b);
      }
    }
    counter_ = &objects[static_cast<std::size_t>(level.chassis)]->addComponent<CoinCounter>();
    chassis_ = objects[static_cast<std::size_t>(level.chassis)];
  }

  void frame() {
    ++frame_;
    for (WheelJoint2D* w : wheels_) w->setMotor(motorFor(frame_));
    engine_.step(1.0 / 60);
  }
  float distance() const { return chassis_->position().x; }
  int coins() const { return counter_->coins; }
  std::size_t bodies() const { return physics_->bodyCount(); }
  const b2World& box2d() const { return physics_->box2d(); }

 private:
  Engine engine_;
  PhysicsWorld* physics_ = nullptr;
  std::vector<WheelJoint2D*> wheels_;
  CoinCounter* counter_ = nullptr;
  GameObject* chassis_ = nullptr;
  int frame_ = 0;
};

// ---------------------------------------------------------------- the same world in bare Box2D

class BareLevel {
 public:
  explicit BareLevel(const Level& level) : world_({0, -9.81f}) {
    for (const BodyDesc& d : level.bodies) {
      b2BodyDef def;
      def.type = !d.hasBody || d.type == BodyType::Static ? b2_staticBody
                 : d.type == BodyType::Kinematic          ? b2_kinematicBody
                                                          : b2_dynamicBody;
      // A child's place goes through its parent's transform in the engine; do the same sums here.
      Vec2 p = d.position;
      if (d.parent >= 0) {
        const b2Vec2 parent = bodies_[static_cast<std::size_t>(d.parent)]->GetPosition();
        const Vec2 local = d.position - Vec2{parent.x, parent.y};
        p = Vec2{parent.x, parent.y} + local;
      }
      def.position.Set(p.x, p.y);
      def.angularDamping = 0.05f;
      b2Body* body = world_.CreateBody(&def);
      b2FixtureDef fd;
      fd.friction = d.shape.friction;
      fd.density = d.shape.density;
      fd.isSensor = d.shape.trigger;
      if (d.vehicle) fd.filter.groupIndex = -1;
      b2PolygonShape box;
      b2CircleShape circle;
      b2ChainShape chain;
      switch (d.shape.kind) {
        case ShapeDesc::Box: {
          // The corners in the order the engine's box gives them.
          const float hx = d.shape.size.x / 2, hy = d.shape.size.y / 2;
          const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
          box.Set(corners, 4);
          fd.shape = &box;
          break;
        }
        case ShapeDesc::Circle:
          circle.m_radius = d.shape.radius;
          fd.shape = &circle;
          break;
        case ShapeDesc::Chain: {
          // Laid right to left so the solid side faces up.
          std::vector<b2Vec2> v;
          for (auto it = d.shape.points.rbegin(); it != d.shape.points.rend(); ++it) v.push_back({it->x, it->y});
          chain.CreateChain(v.data(), static_cast<int32>(v.size()), v[0] + (v[0] - v[1]),
                            v.back() + (v.back() - v[v.size() - 2]));
          fd.shape = &chain;
          break;
        }
      }
      body->CreateFixture(&fd);
      if (body->GetType() == b2_dynamicBody && (d.mass > 0 || d.comOffset != Vec2{})) {
        b2MassData md;
        body->GetMassData(&md);
        const float centred = (md.I - md.mass * b2Dot(md.center, md.center)) * (d.mass / md.mass);
        md.center += b2Vec2(d.comOffset.x, d.comOffset.y);
        md.mass = d.mass;
        md.I = centred + d.mass * b2Dot(md.center, md.center);
        body->SetMassData(&md);
      }
      bodies_.push_back(body);
    }
    for (const JointDesc& j : level.joints) {
      b2Body* a = bodies_[static_cast<std::size_t>(j.a)];
      b2Body* b = bodies_[static_cast<std::size_t>(j.b)];
      const b2Vec2 localA(j.anchorA.x, j.anchorA.y);
      if (j.wheel) {
        b2WheelJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        def.localAnchorA = localA;
        def.localAnchorB = b->GetLocalPoint(a->GetWorldPoint(localA));
        def.localAxisA.Set(0, 1);
        def.enableMotor = true;
        b2LinearStiffness(def.stiffness, def.damping, 4, 0.7f, a, b);
        wheels_.push_back(static_cast<b2WheelJoint*>(world_.CreateJoint(&def)));
        b->SetBullet(true);  // wheels are continuous in the engine too
        wheelBodies_.push_back(b);
      } else {
        b2RevoluteJointDef def;
        def.bodyA = a;
        def.bodyB = b;
        def.localAnchorA = localA;
        def.localAnchorB = b->GetLocalPoint(a->GetWorldPoint(localA));
        def.enableLimit = true;
        def.lowerAngle = j.lower * kDegToRad;
        def.upperAngle = j.upper * kDegToRad;
        world_.CreateJoint(&def);
      }
    }
    chassis_ = bodies_[static_cast<std::size_t>(level.chassis)];
  }

  void frame() {
    ++frame_;
    const JointMotor2D m = motorFor(frame_);
    for (b2WheelJoint* w : wheels_) {
      w->SetMotorSpeed(-m.motorSpeed * kDegToRad);
      w->SetMaxMotorTorque(m.maxMotorTorque);
    }
    world_.Step(1.0f / 60, 8, 3);
    // The same rule as the engine's: a body faster than 30 m/s gets continuous collision against
    // other moving bodies (wheels always have it).
    for (b2Body* b : bodies_)
      if (b->GetType() == b2_dynamicBody && b->IsAwake() && !isWheel(b))
        b->SetBullet(b->GetLinearVelocity().LengthSquared() > 30.0f * 30.0f);
  }
  float distance() const { return chassis_->GetPosition().x; }
  const b2World& box2d() const { return world_; }
  bool isWheel(const b2Body* b) const {
    return std::find(wheelBodies_.begin(), wheelBodies_.end(), b) != wheelBodies_.end();
  }

 private:
  b2World world_;
  std::vector<b2Body*> bodies_;
  std::vector<b2WheelJoint*> wheels_;
  std::vector<b2Body*> wheelBodies_;
  b2Body* chassis_ = nullptr;
  int frame_ = 0;
};

}  // namespace busy_level
