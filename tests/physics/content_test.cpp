// The physics components built from scene and template files, and the errors bad values give.
#include <filesystem>
#include <fstream>

#include "physics_test_support.hpp"
#include "platform/content/content_library.hpp"
#include "platform/physics/register.hpp"
#include "tests/support/content_folder.hpp"

using namespace physics_test;
namespace fs = std::filesystem;

namespace {

// Neither wheel's "connectedBody" can be resolved on reading the joint, because the children it
// names come further down in the same text. Each joint's anchor equals the position of its wheel,
// (-1.3, -0.6) and (1.3, -0.6), so a wheel starts exactly on its joint; move one and the other
// must follow. With the car at y = 1.1 a wheel centre lies at 1.1 - 0.6 = 0.5, and its radius of
// 0.4 leaves it 0.1 above the ground. The head has no Rigidbody2D of its own.
const char* kCarTemplate = R"({
  "name": "car", "position": [0, 1.1],
  "components": [
    {"type": "Rigidbody2D", "mass": 1000, "centerOfMassOffset": [0, -0.3]},
    {"type": "BoxCollider2D", "size": [2.8, 0.5], "group": 1},
    {"type": "WheelJoint2D", "connectedBody": "car/backWheel", "anchor": [-1.3, -0.6],
     "suspensionFrequency": 4, "suspensionDampingRatio": 0.7, "useMotor": true, "motorSpeed": 0, "maxMotorTorque": 10000},
    {"type": "WheelJoint2D", "connectedBody": "car/frontWheel", "anchor": [1.3, -0.6],
     "suspensionFrequency": 4, "useMotor": true}
  ],
  "children": [
    {"name": "backWheel", "position": [-1.3, -0.6], "components": [
      {"type": "Rigidbody2D", "mass": 40},
      {"type": "CircleCollider2D", "radius": 0.4, "friction": 0.7, "group": 1}]},
    {"name": "frontWheel", "position": [1.3, -0.6], "components": [
      {"type": "Rigidbody2D", "mass": 40},
      {"type": "CircleCollider2D", "radius": 0.4, "friction": 0.7, "group": 1}]},
    {"name": "head", "position": [0, 0.8], "components": [
      {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true, "group": 1, "category": 3,
       "collidesWith": [0, 5]}]}
  ]
})";

// The flag is centred at y = 1.5 and 3 high, so it reaches from the ground up to 3 and the car
// cannot pass under it. The ground runs on to x = 120, far beyond the flag at 30, so the car does
// not run out of road first.
const char* kLevel = R"({"objects": [
  {"name": "ground", "tag": "ground", "components": [
    {"type": "EdgeCollider2D", "points": [[-20, 0], [0, 0], [40, 0], [80, 0], [120, 0]], "friction": 0.7}]},
  {"name": "flag", "tag": "flag", "position": [30, 1.5], "components": [
    {"type": "BoxCollider2D", "size": [0.5, 3], "isTrigger": true}]},
  {"template": "Player/car", "position": [0, 1.1]}
]})";

class FlagWatcher : public Component {
 public:
  // A count rather than a bool, so that two enters within one frame would fail the test's check
  // for exactly 1.
  int flags = 0;
  void onTriggerEnter(Component& other) override {
    // The tag keeps trigger contacts with other objects, such as the ground, out of the count.
    if (other.gameObject().compareTag("flag")) ++flags;
  }
};

}  // namespace

TEST(Physics, AVehicleTemplateFromContentDrivesToTheFlag) {
  ContentFolder folder{"physics"};
  folder.write("resources/Player/car.json", kCarTemplate);
  folder.write("scenes/level.json", kLevel);
  ComponentRegistry registry;
  // The type names in the files are looked up in this registry, so it has to be filled before a
  // scene is loaded.
  registerPhysicsComponents(registry);
  ContentLibrary library(folder.root(), registry);
  World w;
  // The engine is given the library's address. The library is declared before the world, so it is
  // destroyed after it and outlives the engine that uses it.
  w.engine.setSceneSource(&library);
  ASSERT_TRUE(w.engine.loadSceneNow("level").ok());
  GameObject* car = w.engine.findByPath("car");
  ASSERT_NE(car, nullptr);
  auto& watcher = car->addComponent<FlagWatcher>();
  auto wheels = car->getComponents<WheelJoint2D>();
  ASSERT_EQ(wheels.size(), 2u);
  // The joints are looked at only after one frame has run; the test promises nothing about
  // connected() straight after loading.
  w.frames(1);
  for (auto* j : wheels) EXPECT_TRUE(j->connected());
  // The head trigger is a shape of the car's body.
  auto* head = car->find("head")->getComponent<CircleCollider2D>();
  EXPECT_EQ(head->attachedRigidbody(), car->getComponent<Rigidbody2D>());
  EXPECT_EQ(head->category(), 3);
  // The list [0, 5] becomes one bit per category: 1 + 32 = 33.
  EXPECT_EQ(head->collidesWith(), (1u << 0) | (1u << 5));
  // Stops at the first flag, so the position checked below is the one at the moment of contact. A
  // car that never arrives ends the loop after 600 frames with the count still 0.
  for (int k = 1; k <= 600 && watcher.flags == 0; ++k) {
    // The template leaves the motors on at speed 0, so the car moves only because of this call.
    // The speed rises by 1 each frame, from 2001 to at most 2600.
    for (auto* j : wheels) j->setMotor({static_cast<float>(2000 + k), 600000});
    w.frames(1);
  }
  EXPECT_EQ(watcher.flags, 1) << "the car reached the flag at x = 30";
  // The position is the car's middle, not its nose. The chassis reaches 1.4 ahead and the flag
  // 0.25 back, so a level car touches at about 30 - 0.25 - 1.4 = 28.35; 25 leaves room for tilt.
  EXPECT_GT(car->position().x, 25.0f);
}

struct BadContent {
  // Also the test's name in GoogleTest, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* component;  // one component on an object "thing" with a Rigidbody2D
  // Matched as a substring, so a telling part of the message is enough.
  const char* error;
};

class BadPhysicsContent : public ::testing::TestWithParam<BadContent> {};

TEST_P(BadPhysicsContent, IsAClearErrorWithItsPlace) {
  ContentFolder folder{"physics"};
  // The case's JSON is spliced in as the last component of "thing". The other two objects are
  // targets for "connectedBody": "wheel" has a body, so a joint to it fails only for its other
  // values, while "plain" has none.
  folder.write("scenes/bad.json", std::string(R"({"objects": [
    {"name": "wheel", "components": [{"type": "Rigidbody2D"}]},
    {"name": "plain"},
    {"name": "thing", "components": [{"type": "Rigidbody2D"}, )") +
                                      GetParam().component + "]}]}");
  ComponentRegistry registry;
  registerPhysicsComponents(registry);
  ContentLibrary library(folder.root(), registry);
  Engine engine;
  // Builds straight from the library, so the engine needs no scene source and the error text comes
  // back in the result.
  auto built = library.buildScene(engine, "bad");
  ASSERT_FALSE(built.ok());
  EXPECT_NE(built.error().find("scenes/bad.json"), std::string::npos) << built.error();
  EXPECT_NE(built.error().find("thing"), std::string::npos) << built.error();
  EXPECT_NE(built.error().find(GetParam().error), std::string::npos) << built.error();
}

// Elements are counted from 0, so "element 1" is the second entry: the -1 in [0, -1], or the "up"
// after [0, 0]. The concave outline has five points, enough to pass the minimum of 3, and turns
// inward at (1, 0.5), so only its shape is at fault.
INSTANTIATE_TEST_SUITE_P(
    Physics, BadPhysicsContent,
    ::testing::Values(
        BadContent{"PolygonOfTwoPoints", R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]]})",
                   "a polygon needs at least 3 points, got 2"},
        BadContent{"ConcavePolygon", R"({"type": "PolygonCollider2D", "points": [[0,0],[2,0],[1,0.5],[2,2],[0,2]]})",
                   "not convex"},
        BadContent{"NegativeRadius", R"({"type": "CircleCollider2D", "radius": -1})",
                   "radius must be greater than 0, got -1"},
        BadContent{"JointWithoutConnectedBody", R"({"type": "WheelJoint2D", "anchor": [1, 0]})",
                   "a WheelJoint2D needs a \"connectedBody\""},
        BadContent{"HingeConnectedToNull", R"({"type": "HingeJoint2D", "connectedBody": null})",
                   "a HingeJoint2D needs a \"connectedBody\""},
        BadContent{"ConnectedBodyWithoutRigidbody", R"({"type": "WheelJoint2D", "connectedBody": "plain"})",
                   "has no component of the expected type"},
        BadContent{"ConnectedBodyMissing", R"({"type": "WheelJoint2D", "connectedBody": "nowhere"})",
                   "no object at the path \"nowhere\""},
        BadContent{"UnknownBodyType", R"({"type": "Rigidbody2D", "bodyType": "flying"})",
                   "expected one of \"dynamic\", \"kinematic\", \"static\""},
        BadContent{"NegativeMass", R"({"type": "Rigidbody2D", "mass": -5})", "mass must be 0 or more, got -5"},
        BadContent{"LayerOutOfRange", R"({"type": "BoxCollider2D", "layer": 20})", "layer must be 0..15, got 20"},
        BadContent{"CategoryOutOfRange", R"({"type": "BoxCollider2D", "category": 16})",
                   "category must be 0..15, got 16"},
        BadContent{"MaskCategoryOutOfRange", R"({"type": "BoxCollider2D", "collidesWith": [0, -1]})",
                   "element 1: a collision category must be a whole number 0..15, got -1"},
        BadContent{"MaskNotAList", R"({"type": "BoxCollider2D", "collidesWith": 3})",
                   "an array of collision categories"},
        BadContent{"NegativeFriction", R"({"type": "BoxCollider2D", "friction": -1})", "friction must be 0 or more"},
        BadContent{"BouncinessAboveOne", R"({"type": "BoxCollider2D", "bounciness": 1.5})", "between 0 and 1"},
        BadContent{"UpSideOnALoop",
                   R"({"type": "EdgeCollider2D", "points": [[0,0],[1,0],[1,1]], "loop": true, "solidSide": "up"})",
                   "for open chains"},
        BadContent{
            "HingeLimitsUpsideDown",
            R"({"type": "HingeJoint2D", "connectedBody": "wheel", "useLimits": true, "lowerAngle": 30, "upperAngle": -30})",
            "lowerAngle (30) is above upperAngle (-30)"},
        BadContent{"NegativeSuspension",
                   R"({"type": "WheelJoint2D", "connectedBody": "wheel", "suspensionFrequency": -2})",
                   "suspensionFrequency must be 0 or more"},
        BadContent{"CapsuleDirection", R"({"type": "CapsuleCollider2D", "direction": "diagonal"})",
                   "expected one of \"vertical\", \"horizontal\""},
        BadContent{"PointsNotNumbers", R"({"type": "EdgeCollider2D", "points": [[0, 0], "up"]})", "element 1"}),
    [](const auto& p) { return std::string(p.param.name); });

// The two faults sit in different objects, so the build has to carry on past the first one for
// both messages to appear in the single error text.
TEST(Physics, EveryErrorOfAFileIsReported) {
  ContentFolder folder{"physics"};
  folder.write("scenes/bad.json", R"({"objects": [
    {"name": "a", "components": [{"type": "CircleCollider2D", "radius": -1}]},
    {"name": "b", "components": [{"type": "PolygonCollider2D", "points": [[0, 0]]}]}]})");
  ComponentRegistry registry;
  registerPhysicsComponents(registry);
  ContentLibrary library(folder.root(), registry);
  Engine engine;
  auto built = library.buildScene(engine, "bad");
  ASSERT_FALSE(built.ok());
  EXPECT_NE(built.error().find("radius must be greater than 0"), std::string::npos);
  EXPECT_NE(built.error().find("at least 3 points"), std::string::npos);
}
