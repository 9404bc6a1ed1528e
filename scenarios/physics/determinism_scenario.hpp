#pragma once
// The determinism scenario: a level in small (hills, a driven vehicle with a pedal pattern and a bomb,
// crates, a standing ragdoll knocked loose by a trigger, coins that remove themselves), and every
// body's pose and velocity bit for bit. Two runs of it must agree exactly; the physics tests check
// that and the physics benchmark times its frames.
#include <box2d/b2_body.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "scenarios/physics/body_bits.hpp"
#include "scenarios/physics/world_builder.hpp"

namespace physics_scenarios {

// Knocks a ragdoll loose when something touches its trigger, as the stickmen do.
class Loosen : public Component {
 public:
  std::vector<Rigidbody2D*> parts;
  int hits = 0;
  void onTriggerEnter(Component&) override {
    ++hits;
    for (auto* p : parts) {
      p->setBodyType(BodyType::Dynamic);
      p->addForce({100000, 0});
      p->gameObject().setLocalRotation(p->gameObject().localRotation() + 30);
    }
  }
};

// A level in small: hills, a driven vehicle, crates, a standing ragdoll with a trigger, coins that
// remove themselves.
class DeterminismScenario {
 public:
  DeterminismScenario() {
    w.object("ground", {0, 0}, [](GameObject& o) {
      std::vector<Vec2> pts;
      for (int i = 0; i <= 400; ++i) {
        const float x = -10.0f + static_cast<float>(i) * 0.5f;
        pts.push_back({x, 1.5f * std::sin(x * 0.1f)});
      }
      o.addComponent<EdgeCollider2D>().setPoints(pts);
    });
    vehicle = makeVehicle(w, {0, 2.5f}, 30000, 1500);
    for (int i = 0; i < 8; ++i) w.box("crate" + std::to_string(i), {8.0f + static_cast<float>(i) * 6, 4}, {0.8f, 0.8f});
    const float feet = 1.5f * std::sin(4.0f);  // the ground at x = 40
    auto& stickman = w.object("stickman", {40, feet + 1}, [](GameObject& o) {
      o.addComponent<Rigidbody2D>().setBodyType(BodyType::Static);
      auto& c = o.addComponent<BoxCollider2D>();
      c.setSize({0.6f, 2});
      c.setTrigger(true);
    });
    auto& loosen = stickman.addComponent<Loosen>();
    ragdoll = &loosen;
    GameObject* previous = &stickman;
    for (int i = 0; i < 4; ++i) {
      auto& part = w.box("part" + std::to_string(i), {40, feet + 0.4f + 0.4f * static_cast<float>(i)}, {0.3f, 0.35f},
                         BodyType::Static, &stickman);
      loosen.parts.push_back(part.getComponent<Rigidbody2D>());
      if (i > 0) {
        auto& h = previous->addComponent<HingeJoint2D>();
        h.setConnectedBody(part.getComponent<Rigidbody2D>());
        h.setAnchor(previous == &stickman ? Vec2{0, -0.4f + 0.4f * static_cast<float>(i)} : Vec2{0, 0.2f});
      }
      previous = &part;
    }
    for (int i = 0; i < 6; ++i) {
      auto& coin = w.triggerBox("coin" + std::to_string(i), {12.0f + static_cast<float>(i) * 5, 2.5f}, {0.5f, 3});
      auto& log = coin.addComponent<TriggerLog>();
      GameObject* self = &coin;
      log.onEnter = [this, self](Component&) { w.engine.destroy(*self); };
    }
  }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      const bool gas = frame % 400 < 300;
      vehicle.setMotor(gas ? static_cast<float>(2000 + frame % 400) : 0, gas ? 600000.0f : 10000.0f);
      if (frame == 200) vehicle.body().addForce({-40000000, 0});  // a bomb
      w.frames(1);
    }
  }

  // Every body's pose and velocity, then every object's pose, bit for bit.
  std::vector<std::uint32_t> state() const {
    std::vector<std::uint32_t> out;
    appendBodyBits(out, w.physics->box2d());
    w.engine.forEachObject([&](GameObject& o) {
      appendBits(out, o.position().x);
      appendBits(out, o.position().y);
      appendBits(out, o.rotation());
    });
    return out;
  }

  World w;
  Vehicle vehicle;
  Loosen* ragdoll = nullptr;
  int frame = 0;
};

}  // namespace physics_scenarios
