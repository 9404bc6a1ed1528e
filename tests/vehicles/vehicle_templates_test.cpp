// The six garage vehicles as templates: how each is put together, that it stands and drives on the
// first level, and that a driver who eases off when the nose rises brings each one to the flag.
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/audio/audio_source.hpp"
#include "platform/content/content_library.hpp"
#include "platform/fx/camera_follow.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/shape_renderer.hpp"
#include "targets/driver_head.hpp"
#include "targets/finish_log.hpp"
#include "tests/vehicles/survival_content.hpp"

using namespace survivaltest;

namespace {

// Vehicles are numbered from 0, so the last one is 5.
constexpr int kGarageVehicles = 6;

// The parameter is the vehicle's number in the garage. It picks the template at the level's start
// and gives the name the spawned object must have, "player3" for 3.
class EveryVehicle : public ::testing::TestWithParam<int> {
 protected:
  std::string name() const { return "player" + std::to_string(GetParam()); }
};

// Names the test cases. It is a free function because test names are made before any fixture
// object exists to ask.
std::string vehicleName(const ::testing::TestParamInfo<int>& info) {
  return "player" + std::to_string(info.param);
}

// No frames are run beyond those of startLevel, so the vehicle has hardly moved from where it was
// put. Only x is compared with the spawn point.
TEST_P(EveryVehicle, IsBroughtToTheSpawnPointWithTheCameraOnIt) {
  GameHarness h;
  startLevel(h, GetParam());
  engine::GameObject* car = h.engine().findByPath(name());
  ASSERT_NE(car, nullptr);
  const engine::Vec3 spawn = h.engine().findByPath("SpawnPoint")->position();
  EXPECT_NEAR(car->position().x, spawn.x, 0.05f);
  EXPECT_EQ(h.value("print field GameControler InitCar")["path"], name());
  auto* follow = h.engine().findByPath("Main Camera")->getComponent<engine::CameraFollow>();
  EXPECT_TRUE(follow->follows(engine::ObjectRef(car)));
  EXPECT_EQ(follow->influenceOf(engine::ObjectRef(car)), (engine::Vec2{1, 1}));
}

// Checks the references between the parts, since a template can load and still point a field at
// the wrong joint or body.
TEST_P(EveryVehicle, IsABodyOnTwoDrivenWheelsWithAHingedDriver) {
  GameHarness h;
  startLevel(h, GetParam());
  h.run("frames 1");
  SurvivalVehicle* car = vehicleIn(h);
  ASSERT_NE(car, nullptr);
  engine::GameObject& root = car->gameObject();
  EXPECT_EQ(root.name(), name());
  ASSERT_TRUE(car->backWheel && car->frontWheel);
  // Both fields could name the same joint and each still look valid, so the pointers themselves
  // are compared.
  EXPECT_NE(car->backWheel.get(), car->frontWheel.get()) << "two joints, one per wheel";
  EXPECT_EQ(&car->backWheel->gameObject(), &root);
  EXPECT_EQ(car->backWheel->connectedBody()->gameObject().name(), "backWheel");
  EXPECT_EQ(car->frontWheel->connectedBody()->gameObject().name(), "frontWheel");
  EXPECT_LT(car->backWheel->connectedBody()->gameObject().position().x,
            car->frontWheel->connectedBody()->gameObject().position().x);
  EXPECT_TRUE(car->backWheel->connected() && car->frontWheel->connected());
  EXPECT_GT(car->backWheel->suspensionFrequency(), 0) << "the wheels ride on springs";
  ASSERT_EQ(car->hinges.size(), 1u);
  EXPECT_TRUE(car->hinges[0]->connected());
  // The driver's hinge holds on to the vehicle's own body, so the rider is carried along with it.
  EXPECT_EQ(car->hinges[0]->connectedBody(), root.getComponent<engine::Rigidbody2D>());
  EXPECT_NE(root.getComponent<FinishLog>(), nullptr);

  engine::GameObject* head = root.find("driver/head");
  ASSERT_NE(head, nullptr);
  auto* driverHead = head->getComponent<DriverHead>();
  ASSERT_NE(driverHead, nullptr);
  EXPECT_TRUE(driverHead->isSurvivalVehicle);
  // The pointers are checked with fatal asserts before they are followed.
  ASSERT_TRUE(driverHead->headTrigger);
  EXPECT_EQ(&driverHead->headTrigger->gameObject(), head);
  EXPECT_TRUE(driverHead->headTrigger->isTrigger());
  ASSERT_TRUE(driverHead->crySource);
  EXPECT_EQ(driverHead->crySource->clip.name, "drivercry");
  // The cry must wait for the driver's death and not sound as the level loads.
  EXPECT_FALSE(driverHead->crySource->playOnAwake);
  EXPECT_EQ(driverHead->blood.path, "Effects/blood");
}

// Every Box2D body of the vehicle's tree.
std::set<const b2Body*> bodiesOf(const engine::GameObject& root) {
  // Collected as a set, so that each contact's two bodies can be looked up directly and a body
  // counts once.
  std::vector<engine::Rigidbody2D*> bodies;
  root.getComponentsInChildren(bodies);
  std::set<const b2Body*> out;
  for (auto* knockBackBody : bodies) out.insert(knockBackBody->box2dBody());
  return out;
}

// Two seconds without input, then the physics world's own contact list is read to see what touches
// what.
TEST_P(EveryVehicle, StandsStillOnItsWheelsAndItsPartsNeverTouch) {
  GameHarness h;
  startLevel(h, GetParam());
  h.run("frames 120");
  SurvivalVehicle* car = vehicleIn(h);
  ASSERT_NE(car, nullptr);
  engine::GameObject& root = car->gameObject();
  EXPECT_NEAR(root.rotation(), 0, 3) << "level on flat ground";
  EXPECT_LT(car->gameObject().getComponent<engine::Rigidbody2D>()->velocity().length(), 0.1f);
  EXPECT_FALSE(ProcessStatics::driverDied);
  const auto own = bodiesOf(root);
  EXPECT_EQ(own.size(), 4u) << "body, two wheels, driver";
  // Counts contacts and not wheels: the expected 2 is one ground contact for each wheel, and a
  // wheel resting on two colliders would add two.
  int wheelsOnGround = 0;
  for (const b2Contact* c = h.engine().system<engine::PhysicsWorld>()->box2d().GetContactList(); c; c = c->GetNext()) {
    // Box2D lists a pair as soon as their bounding boxes overlap, so pairs that are merely close
    // have to be skipped.
    if (!c->IsTouching()) continue;
    const b2Body* a = c->GetFixtureA()->GetBody();
    const b2Body* b = c->GetFixtureB()->GetBody();
    EXPECT_FALSE(own.count(a) && own.count(b)) << "two parts of the vehicle touch";
    for (const char* wheel : {"backWheel", "frontWheel"}) {
      const b2Body* w = root.find(wheel)->getComponent<engine::Rigidbody2D>()->box2dBody();
      // The wheel must be one side of the contact and something outside the vehicle the other.
      // Sensors are left out, because a trigger area reports a touch without carrying any weight.
      if ((a == w || b == w) && !(own.count(a) && own.count(b)) && !c->GetFixtureA()->IsSensor() &&
          !c->GetFixtureB()->IsSensor())
        ++wheelsOnGround;
    }
  }
  EXPECT_EQ(wheelsOnGround, 2);
}

// The 30 frames let the vehicle settle first. The tilt is the greatest of 90 frames, up or down,
// while the speed is taken only at the end, after 1.5 seconds of throttle.
TEST_P(EveryVehicle, PullsAwayOnFullThrottleWithoutTipping) {
  GameHarness h;
  startLevel(h, GetParam());
  h.run("frames 30\nkey down left");
  float nose = 0;
  for (int i = 0; i < 90; ++i) {
    h.run("frames 1");
    nose = std::max(nose, std::fabs(vehicleIn(h)->gameObject().rotation()));
  }
  const float speed = vehicleIn(h)->gameObject().getComponent<engine::Rigidbody2D>()->velocity().length();
  EXPECT_GT(speed, 8.0f) << "1.5 seconds of throttle";
  EXPECT_LT(speed, 16.0f);
  EXPECT_LT(nose, 12.0f) << "the first press does not flip it";
}

// The drive may last 40 seconds though only 25 are allowed. A vehicle that needs 30 thus still
// reaches the flag, and the failure shows its time.
TEST_P(EveryVehicle, ACarefulDriverReachesTheFlagOfTheFirstLevel) {
  GameHarness h;
  startLevel(h, GetParam());
  h.run("frames 20");
  const Drive d = driveToFlag(h, true, 40);
  EXPECT_TRUE(d.reachedFlag) << "stopped after " << d.seconds << " s, died: " << d.died;
  EXPECT_FALSE(d.died);
  EXPECT_LT(d.seconds, 25);
  EXPECT_GT(d.topSpeed, 14.0f);
  // Recorded properties go into the test report, so the vehicles can be compared even when all of
  // them pass.
  RecordProperty("secondsToFlag", std::to_string(d.seconds));
  RecordProperty("topSpeed", std::to_string(d.topSpeed));
}

// The end of the range is left out, so this runs 0 to 5.
INSTANTIATE_TEST_SUITE_P(Garage, EveryVehicle, ::testing::Range(0, kGarageVehicles), vehicleName);

class EveryDisplayModel : public ::testing::TestWithParam<int> {};

// Builds the display model and the drivable vehicle side by side without loading a level. The
// number of shapes must match, and every component of the model must be a shape, so no bodies,
// joints or scripts.
TEST_P(EveryDisplayModel, LooksLikeItsVehicleAndHasNothingThatMoves) {
  GameHarness h;
  const std::string n = std::to_string(GetParam());
  auto model = h.runtime().content().buildTemplate(h.engine(), "PlayerFree/playerfree" + n);
  ASSERT_TRUE(model.ok()) << model.error();
  auto drivable = h.runtime().content().buildTemplate(h.engine(), "Player/player" + n);
  ASSERT_TRUE(drivable.ok()) << drivable.error();
  EXPECT_EQ((*model)->name(), "playerfree" + n);
  std::vector<engine::ShapeRenderer*> shapes, drivableShapes;
  (*model)->getComponentsInChildren(shapes, true);
  (*drivable)->getComponentsInChildren(drivableShapes, true);
  EXPECT_EQ(shapes.size(), drivableShapes.size()) << "the same drawing as the vehicle it shows";
  std::vector<engine::Component*> all;
  (*model)->getComponentsInChildren(all, true);
  // The cast gives null for any component that is not a shape renderer.
  for (auto* c : all) EXPECT_NE(dynamic_cast<engine::ShapeRenderer*>(c), nullptr) << "only shapes";
}

INSTANTIATE_TEST_SUITE_P(Garage, EveryDisplayModel, ::testing::Range(0, kGarageVehicles),
                         [](const auto& p) { return "playerfree" + std::to_string(p.param); });

// 9 lies beyond the six templates. The level must load and run without a vehicle, and the log must
// name the template that was asked for.
TEST(Garage, AVehicleNumberWithoutATemplateLeavesTheLevelWithoutAVehicle) {
  GameHarness h;
  startLevel(h, 9);
  h.run("frames 5");
  EXPECT_EQ(vehicleIn(h), nullptr);
  EXPECT_TRUE(logged(h, "Player/player9"));
  EXPECT_EQ(h.value("print state")["scene"], "lv1") << "the level itself runs on";
  // The number is process-wide and would outlast this game, so a later load in the same process
  // would ask for vehicle 9 again.
  ProcessStatics::survivalVehicle = 0;
}

// The car has a single wheel joint, at index 0. The back wheel's reference finds it, while the
// front one asks for index 1 and fails.
TEST(Garage, AWheelReferenceToAJointThatIsNotThereIsAClearContentError) {
  SurvivalContent content;
  content.scene("onewheel", R"({"objects": [
    {"name": "car", "components": [
      {"type": "Rigidbody2D"},
      {"type": "WheelJoint2D", "connectedBody": "car/wheel"},
      {"type": "PlayerControler", "backWheel": {"path": "car", "index": 0}, "frontWneel": {"path": "car", "index": 1}}],
     "children": [{"name": "wheel", "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D"}]}]}]})");
  auto h = gameOn(content);
  h->run("load onewheel", true);
  const std::string error = h->engine().lastSceneError();
  // The message has to lead to the mistake: the scene file, the field as the content spells it,
  // and how many joints there were against the index asked for.
  EXPECT_NE(error.find("scenes/onewheel.json"), std::string::npos) << error;
  EXPECT_NE(error.find("frontWneel"), std::string::npos) << error;
  EXPECT_NE(error.find("has 1 component(s) of the expected type; index 1 asked for"), std::string::npos) << error;
  // A scene that fails to load must not become the current one.
  EXPECT_NE(h->value("print state")["scene"], "onewheel");
}

}  // namespace
