// Which of the arena's colliders Box2D pairs up: the categories and masks the templates give them
// keep every pair that a contact handler reads or a body pushes, and drop the rest (a stickman's
// trigger and other stickmen, coins and anything but the vehicle, bullets and the vehicle...).
// Each kind is read from its real template and stood in for by a probe body with the same trigger
// flag and filter, two probes at one spot; the table says whether the pair must be made.
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "tests/support/game_harness.hpp"

namespace {

struct Kind {
  bool trigger = false;
  int category = 0;
  std::uint16_t mask = 0xffff;
};

// The collider of a kind: a template, the object in it, and whether it is that object's trigger.
struct KindSource {
  const char* name;
  const char* templatePath;  // empty: what the level generator gives level objects (the defaults)
  const char* object;        // path below the template's root, empty for the root itself
  bool trigger;
};

constexpr KindSource kKinds[] = {
    {"vehicle", "PlayerVip/playervip4", "wheel0", false},
    {"vehicleChassis", "PlayerVip/playervip4", "", false},
    {"vehicleSensor", "PlayerVip/playervip4", "", true},
    {"driverHead", "PlayerVip/playervip4", "driver/head", true},
    {"stickmanSensor", "Enemies/stickman", "", true},
    {"stickmanTrunk", "Enemies/stickman", "", false},
    {"stickmanLimb", "Enemies/stickman", "legFront", false},
    {"swingSensor", "Enemies/stickmanswing", "man", true},
    {"swingLimb", "Enemies/stickmanswing", "man/armBack", false},
    {"bullet", "Bullets/bullet", "", true},
    {"heavyBullet", "Bullets/bulletheavy", "", true},
    {"coin", "Props/coin", "", true},
    {"coin1", "Props/coin1", "", true},
    {"bomb", "Props/bomb", "", true},
    {"box", "Props/box", "", false},
    {"ground", "", "", false},
    {"levelTrigger", "", "", true},  // a death hole, the flag
};

class ArenaKinds {
 public:
  explicit ArenaKinds(GameHarness& h) {
    for (const KindSource& k : kKinds) {
      if (!*k.templatePath) {
        kinds_[k.name] = Kind{k.trigger};
        continue;
      }
      auto made = h.engine().instantiate(k.templatePath, {-400, 300}, 0);
      EXPECT_TRUE(made) << made.error();
      if (!made) continue;
      engine::GameObject* o = *k.object ? (*made)->find(k.object) : *made;
      EXPECT_NE(o, nullptr) << k.templatePath << " has no " << k.object;
      if (!o) continue;
      bool found = false;
      for (auto* c : o->getComponents<engine::Collider2D>())
        if (c->isTrigger() == k.trigger) {
          kinds_[k.name] = Kind{k.trigger, c->category(), c->collidesWith()};
          found = true;
          break;
        }
      EXPECT_TRUE(found) << k.name << ": no such collider in " << k.templatePath;
      h.engine().destroyImmediate(**made);
    }
  }
  const Kind& operator[](const std::string& name) const { return kinds_.at(name); }

 private:
  std::map<std::string, Kind> kinds_;
};

// A probe: a weightless dynamic body (so Box2D considers any pair with it) with one box of the kind.
engine::Collider2D& probe(GameHarness& h, const Kind& kind, engine::Vec2 at) {
  engine::GameObject& o = h.engine().createObject("probe");
  o.setLocalPosition({at.x, at.y, 0});
  auto& body = o.addComponent<engine::Rigidbody2D>();
  body.setGravityScale(0);
  auto& box = o.addComponent<engine::BoxCollider2D>();
  box.setSize({1, 1});
  box.setTrigger(kind.trigger);
  box.setCategory(kind.category);
  box.setCollidesWith(kind.mask);
  return box;
}

bool paired(const engine::PhysicsWorld& world, const engine::Collider2D& a, const engine::Collider2D& b) {
  auto of = [](const engine::Collider2D& c, const b2Fixture* f) {
    return std::find(c.fixtures().begin(), c.fixtures().end(), f) != c.fixtures().end();
  };
  for (const b2Contact* c = world.box2d().GetContactList(); c; c = c->GetNext()) {
    const b2Fixture* fa = c->GetFixtureA();
    const b2Fixture* fb = c->GetFixtureB();
    if (((of(a, fa) && of(b, fb)) || (of(b, fa) && of(a, fb))) && c->IsTouching()) return true;
  }
  return false;
}

struct PairCase {
  const char* a;
  const char* b;
  bool made;
};

}  // namespace

TEST(ArenaContactPairs, TheTemplatesKeepThePairsThatMatterAndDropTheRest) {
  GameHarness h;
  h.run("load map1\nframes 2");
  const ArenaKinds kinds(h);
  auto* world = h.engine().system<engine::PhysicsWorld>();
  ASSERT_NE(world, nullptr);
  const PairCase cases[] = {
      // The stickman's trigger and trunk: hit by the vehicle (every part of it), bullets, holes, bulks.
      {"stickmanSensor", "vehicle", true},
      {"stickmanSensor", "vehicleChassis", true},
      {"stickmanSensor", "vehicleSensor", true},
      {"stickmanSensor", "driverHead", true},
      {"stickmanSensor", "bullet", true},
      {"stickmanSensor", "heavyBullet", true},
      {"stickmanSensor", "levelTrigger", true},
      {"stickmanSensor", "box", true},
      {"stickmanTrunk", "vehicleSensor", true},
      {"stickmanTrunk", "driverHead", true},
      {"stickmanTrunk", "bullet", true},
      {"swingSensor", "vehicle", true},
      {"swingSensor", "bullet", true},
      // ...but no longer other stickmen, ragdoll parts, coins or bombs: nobody reads those.
      {"stickmanSensor", "stickmanSensor", false},
      {"stickmanSensor", "stickmanTrunk", false},
      {"stickmanSensor", "stickmanLimb", false},
      {"stickmanSensor", "swingLimb", false},
      {"stickmanSensor", "coin", false},
      {"stickmanSensor", "bomb", false},
      // Ragdoll parts push the vehicle, the level and each other, and sense nothing.
      {"stickmanLimb", "vehicle", true},
      {"stickmanLimb", "ground", true},
      {"stickmanLimb", "stickmanLimb", true},
      {"stickmanLimb", "stickmanTrunk", true},
      {"stickmanTrunk", "stickmanTrunk", true},
      {"stickmanLimb", "bullet", false},
      {"stickmanLimb", "vehicleSensor", false},
      {"stickmanLimb", "driverHead", false},
      {"stickmanLimb", "coin", false},
      {"stickmanLimb", "bomb", false},
      // The level's own objects keep the default category, which every mask takes.
      {"stickmanLimb", "levelTrigger", true},
      {"swingLimb", "bullet", false},
      // Coins and bombs: the vehicle's chassis picks them up, bullets blow bombs up.
      {"coin", "vehicleChassis", true},
      {"coin", "vehicleSensor", true},
      {"coin1", "vehicleSensor", true},
      {"bomb", "vehicleSensor", true},
      {"bomb", "vehicleChassis", true},
      {"bomb", "bullet", true},
      {"coin", "bullet", false},
      {"coin", "driverHead", false},
      {"coin", "stickmanTrunk", false},
      {"bomb", "driverHead", false},
      {"bomb", "stickmanTrunk", false},
      // The driver's head dies on the level's ground and obstacles; the vehicle drives on the level.
      {"driverHead", "ground", true},
      {"driverHead", "box", true},
      {"vehicle", "ground", true},
      {"vehicleSensor", "levelTrigger", true},
      {"vehicleSensor", "box", true},
      // Bullets stop at the ground and obstacles, and pass through the vehicle that fires them.
      {"bullet", "ground", true},
      {"bullet", "box", true},
      {"bullet", "vehicle", false},
      {"bullet", "vehicleChassis", false},
      {"bullet", "vehicleSensor", false},
      {"bullet", "bullet", false},
  };
  float x = -300;
  for (const PairCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " x " + c.b);
    x -= 10;  // every pair at a spot of its own, far from the road and from each other
    engine::Collider2D& a = probe(h, kinds[c.a], {x, 200});
    engine::Collider2D& b = probe(h, kinds[c.b], {x + 0.3f, 200.2f});
    h.run("frames 2");
    EXPECT_EQ(paired(*world, a, b), c.made);
    h.engine().destroyImmediate(a.gameObject());
    h.engine().destroyImmediate(b.gameObject());
  }
}
