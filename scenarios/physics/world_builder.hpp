#pragma once
// A headless engine with a physics world, and builders for small worlds: objects made live once set
// up (as content would make them), ground, boxes, balls, trigger boxes and a two-wheeled vehicle.
// Shared by the physics tests and the physics benchmarks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/hinge_joint2d.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/physics/wheel_joint2d.hpp"

namespace physics_scenarios {

using namespace engine;

// Records every trigger contact its object is told about, by the other collider's object name.
class TriggerLog : public Component {
 public:
  std::vector<std::string> entered;
  std::vector<Component*> others;
  std::function<void(Component& other)> onEnter;
  void onTriggerEnter(Component& other) override {
    entered.push_back(other.gameObject().name());
    others.push_back(&other);
    if (onEnter) onEnter(other);
  }
};

class World {
 public:
  World() : World(PhysicsWorld::Settings{}) {}
  explicit World(PhysicsWorld::Settings settings) {
    physics = &static_cast<PhysicsWorld&>(engine.addSystem(std::make_unique<PhysicsWorld>(engine, settings)));
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
  }

  // An object built inactive, configured by `setup`, then made live (so values set in setup are the
  // ones the body starts with, as content would give them).
  GameObject& object(const std::string& name, Vec2 position, const std::function<void(GameObject&)>& setup = {},
                     GameObject* parent = nullptr, float rotation = 0) {
    GameObject& o = engine.createObject(name, parent);
    o.setActive(false);
    if (parent) {
      o.setPosition({position, 0});
      o.setRotation(rotation);
    } else {
      o.setLocalPosition({position, 0});
      o.setLocalRotation(rotation);
    }
    if (setup) setup(o);
    o.setActive(true);
    return o;
  }

  // A flat terrain chain at height y from x0 to x1, laid left to right.
  GameObject& ground(float y = 0, float x0 = -50, float x1 = 200, const std::string& name = "ground") {
    return object(name, {0, 0}, [&](GameObject& o) {
      auto& e = o.addComponent<EdgeCollider2D>();
      std::vector<Vec2> pts;
      for (float x = x0; x <= x1 + 0.001f; x += 1) pts.push_back({x, y});
      e.setPoints(pts);
      e.setFriction(0.7f);
    });
  }

  GameObject& box(const std::string& name, Vec2 position, Vec2 size, BodyType type = BodyType::Dynamic,
                  GameObject* parent = nullptr) {
    return object(
        name, position,
        [&](GameObject& o) {
          o.addComponent<Rigidbody2D>().setBodyType(type);
          o.addComponent<BoxCollider2D>().setSize(size);
        },
        parent);
  }

  GameObject& ball(const std::string& name, Vec2 position, float radius, BodyType type = BodyType::Dynamic) {
    return object(name, position, [&](GameObject& o) {
      o.addComponent<Rigidbody2D>().setBodyType(type);
      o.addComponent<CircleCollider2D>().setRadius(radius);
    });
  }

  // A static trigger box with no body.
  GameObject& triggerBox(const std::string& name, Vec2 position, Vec2 size) {
    return object(name, position, [&](GameObject& o) {
      auto& c = o.addComponent<BoxCollider2D>();
      c.setSize(size);
      c.setTrigger(true);
    });
  }

  Engine engine;
  PhysicsWorld* physics = nullptr;
};

// A two-wheeled vehicle: chassis 2.8 x 0.5 m of `chassisMass` kg, wheels of radius 0.4 m on sprung
// wheel joints 1.3 m either side, all in one group so they never touch each other.
struct Vehicle {
  GameObject* chassis = nullptr;
  GameObject* backWheel = nullptr;
  GameObject* frontWheel = nullptr;
  WheelJoint2D* back = nullptr;
  WheelJoint2D* front = nullptr;

  Rigidbody2D& body() const { return *chassis->getComponent<Rigidbody2D>(); }
  void setMotor(float speed, float torque) const {
    back->setMotor({speed, torque});
    front->setMotor({speed, torque});
  }
};

inline Vehicle makeVehicle(World& w, Vec2 position, float chassisMass = 1000, float wheelMass = 40) {
  Vehicle v;
  v.chassis = &w.object("vehicle", position, [&](GameObject& o) {
    auto& rb = o.addComponent<Rigidbody2D>();
    rb.setMass(chassisMass);
    rb.setCenterOfMassOffset({0, -0.3f});
    auto& c = o.addComponent<BoxCollider2D>();
    c.setSize({2.8f, 0.5f});
    c.setGroup(1);
  });
  auto wheel = [&](const char* name, float dx) -> GameObject& {
    return w.object(
        name, position + Vec2{dx, -0.6f},
        [&](GameObject& o) {
          o.addComponent<Rigidbody2D>().setMass(wheelMass);
          auto& c = o.addComponent<CircleCollider2D>();
          c.setRadius(0.4f);
          c.setFriction(0.7f);
          c.setGroup(1);
        },
        v.chassis);
  };
  v.backWheel = &wheel("backWheel", -1.3f);
  v.frontWheel = &wheel("frontWheel", 1.3f);
  auto joint = [&](GameObject& wheelObject, float dx) -> WheelJoint2D& {
    auto& j = v.chassis->addComponent<WheelJoint2D>();
    j.setConnectedBody(wheelObject.getComponent<Rigidbody2D>());
    j.setAnchor({dx, -0.6f});
    j.setSuspension(4, 0.7f, 90);
    return j;
  };
  v.back = &joint(*v.backWheel, -1.3f);
  v.front = &joint(*v.frontWheel, 1.3f);
  return v;
}

}  // namespace physics_scenarios
