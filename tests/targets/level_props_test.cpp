// The small components of levels and vehicle models: the FinishLog logger, the self-switching hit
// effect, the shop model's lock marker, and the data-only rope, ball and patrol point.
#include <gtest/gtest.h>

#include "platform/fx/particle_system.hpp"
#include "platform/physics/colliders.hpp"
#include "targets/finish_log.hpp"
#include "targets/hit_effect.hpp"
#include "targets/rope.hpp"
#include "targets/vehicle_model.hpp"
#include "tests/vehicles/survival_content.hpp"

using namespace survivaltest;

namespace {

// Counts log lines equal to the win text, adding each comparison as 0 or 1. A line that merely
// contains the text is not counted, so a repeated win shows up as 2.
int finishLines(const GameHarness& h) {
  int n = 0;
  for (auto& line : h.logLines()) n += line == "游戏胜利";
  return n;
}

TEST(Finish, WritesTheWinLineOnlyForTheFlag) {
  GameHarness h;
  startLevel(h);
  for (const char* tag : {"stone", "ground", "coin", "Untagged"}) {
    // The tag goes into the object's name, so the contact command below can address it: "stone"
    // gives "thing-stone".
    engine::GameObject& o = h.engine().createObject(std::string("thing-") + tag);
    o.setTag(tag);
    o.addComponent<engine::BoxCollider2D>();
    h.run(std::string("contact player0 thing-") + tag);
  }
  // Checked before the flag is touched; afterwards a line written by a wrong tag could not be told
  // from the flag's own.
  EXPECT_EQ(finishLines(h), 0);
  h.run("contact player0 Flag\nframes 1");
  EXPECT_EQ(finishLines(h), 1);
}

// The flag set down on a resting vehicle: its body and its trigger box both start touching the flag
// in the same physics step, each reports the contact, and the win is still written once.
TEST(Finish, AFlagTouchedByTwoCollidersAtOnceWritesTheLineOnce) {
  GameHarness h;
  startLevel(h);
  h.run("frames 60");  // the vehicle settles on the ground
  const engine::GameObject* car = h.engine().findByPath("player0");
  ASSERT_NE(car, nullptr);
  const engine::Vec3 at = car->position();
  // The flag goes one unit below the vehicle's position as read after settling, so the overlap
  // begins in the physics that the two frames run, not through a contact command.
  h.run("teleport Flag " + std::to_string(at.x) + " " + std::to_string(at.y - 1.0f) + "\nframes 2");
  EXPECT_EQ(finishLines(h), 1);
  EXPECT_TRUE(logged(h, "游戏胜利"));
  h.run("frames 120");  // the win panel opens; the vehicle stays on the flag
  EXPECT_EQ(finishLines(h), 1);
}

// A hit effect as a level would hold it: an inactive object with a particle system of 0.5 s.
engine::GameObject& hitEffect(GameHarness& h, bool withParticles) {
  engine::GameObject& o = h.engine().createObject("hit");
  // Switched off before the components are added, so the effect first starts when a test activates
  // the object.
  o.setActive(false);
  if (withParticles) {
    auto& p = o.addComponent<engine::ParticleSystem>();
    p.duration = 0.5f;
    // With playOnAwake off, the particle system does not start by itself, so particles seen
    // playing after activation were started by HitEffect.
    p.playOnAwake = false;
  }
  o.addComponent<HitEffect>();
  return o;
}

// Returns the 1-based number of the frame after which the object was off, or -1 if it was still on
// after `limit` frames. The object must be active on entry: one that is already off gives 1.
int framesUntilOff(GameHarness& h, engine::GameObject& o, int limit) {
  for (int frame = 1; frame <= limit; ++frame) {
    h.run("frames 1");
    if (!o.activeSelf()) return frame;
  }
  return -1;
}

TEST(HitEffect, PlaysForTheEffectsDurationEachTimeItIsActivated) {
  GameHarness h;
  startLevel(h);
  engine::GameObject& o = hitEffect(h, true);
  auto* particles = o.getComponent<engine::ParticleSystem>();
  // The second round activates the same object again, so it fails if the countdown or the
  // particles are not started afresh.
  for (int round = 0; round < 2; ++round) {
    o.setActive(true);
    EXPECT_TRUE(particles->isPlaying()) << "round " << round;
    EXPECT_TRUE(o.getComponent<HitEffect>()->playing());
    const int frames = framesUntilOff(h, o, 120);
    // At 60 frames a second, 0.5 s is 30 frames. The upper bound of 32 leaves two frames for the
    // start and the switch-off.
    EXPECT_GE(frames, 30) << "visible for the 0.5 s of its effect, round " << round;
    EXPECT_LE(frames, 32);
    EXPECT_FALSE(o.getComponent<HitEffect>()->playing());
    EXPECT_TRUE(particles->particles().empty()) << "its particles are cleared with it";
  }
}

TEST(HitEffect, RunsOnGameTimeSoItWaitsWhileTheGameIsFrozen) {
  GameHarness h;
  startLevel(h);
  engine::GameObject& o = hitEffect(h, true);
  h.engine().setTimeScale(0);
  o.setActive(true);
  // 120 frozen frames are four times the effect's length, so a countdown on real time would have
  // ended. Here -1 is the wanted answer: the object is still on.
  EXPECT_EQ(framesUntilOff(h, o, 120), -1);
  h.engine().setTimeScale(1);
  // Once time runs again the same activation must still end. A result above 0 rules out the -1 of
  // an effect that got stuck while frozen.
  EXPECT_GT(framesUntilOff(h, o, 120), 0);
}

TEST(HitEffect, WithoutAParticleSystemItNeverCountsDown) {
  GameHarness h;
  startLevel(h);
  engine::GameObject& o = hitEffect(h, false);
  o.setActive(true);
  EXPECT_FALSE(o.getComponent<HitEffect>()->playing());
  // 90 frames are three times the 0.5 s used above, and the object has to stay on through them.
  EXPECT_EQ(framesUntilOff(h, o, 90), -1);
}

// One row of the lock test: `stored` is run as a harness command before the model exists, and may
// be empty to leave the preference unset.
struct LockCase {
  const char* name;
  const char* stored;  // commands before the model starts
  bool lockShown;
};

class ShopModelLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(ShopModelLock, ShowsTheLockUnlessTheVehicleIsBought) {
  GameHarness h;
  startLevel(h);
  h.run(GetParam().stored);
  engine::GameObject& model = h.engine().createObject("model");
  // The model stays inactive while its children and key are set up, so VehicleModel finds them
  // complete when it is activated.
  model.setActive(false);
  // Created before "body", which makes it child 0, the one used as the lock. Starting from the
  // wrong state means a component that does nothing fails the test.
  h.engine().createObject("lock", &model).setActive(!GetParam().lockShown);  // the opposite of the answer
  h.engine().createObject("body", &model);
  model.addComponent<VehicleModel>().ownershipKey = "playervip3";
  model.setActive(true);
  h.run("frames 1");
  EXPECT_EQ(model.child(0)->activeSelf(), GetParam().lockShown);
  EXPECT_TRUE(model.child(1)->activeSelf()) << "only the first child is the lock";
}

// Only the value 1 under the model's own key hides the lock. A stored 2, a missing value and a 1
// under playervip4 leave it shown.
INSTANTIATE_TEST_SUITE_P(Targets, ShopModelLock,
                         ::testing::Values(LockCase{"Absent", "", true},
                                           LockCase{"Bought", "pref set-int playervip3 1", false},
                                           LockCase{"OtherValue", "pref set-int playervip3 2", true},
                                           LockCase{"OtherKeyBought", "pref set-int playervip4 1", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(VehicleModel, AModelWithoutChildrenIsReportedNotFatal) {
  GameHarness h;
  startLevel(h);
  engine::GameObject& model = h.engine().createObject("bare model");
  // The model has no child objects, so there is no child 0 to switch; the component has to log
  // this and let the frame finish.
  model.addComponent<VehicleModel>().ownershipKey = "x";
  h.run("frames 1");
  EXPECT_TRUE(logged(h, "no child to use as its lock marker"));
}

TEST(LevelData, RopeBallAndPatrolPointKeepTheirSettings) {
  SurvivalContent content;
  content.scene("props", R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "segment", "components": [{"type": "ShapeRenderer", "kind": "circle"}]},
    {"name": "rope", "components": [{"type": "Rope"}]},
    {"name": "rope2", "components": [{"type": "Rope", "SegmentsPrefabs": ["segment"], "SegmentsMode": "Random",
      "OverflowMode": "Extend", "bendLimit": 30, "nodes": [[0, 0, 0], [1, 2, 0], [4, 2, 0]], "WithPhysics": false}]},
    {"name": "ball", "components": [{"type": "Ball"}]},
    {"name": "point", "components": [{"type": "PatrolWaypoint"}]}]})");
  auto h = gameOn(content);
  h->run("load props\nframes 2");
  // What a rope holds when its scene entry gives only the type. The scene also has rope2 with
  // bendLimit 30 and Extend, so values read from that one would not match.
  const nlohmann::json defaults = {{"SegmentsMode", "RoundRobin"},
                                   {"OverflowMode", "Round"},
                                   {"useBendLimit", true},
                                   {"bendLimit", 45},
                                   {"HangFirstSegment", false},
                                   {"HangLastSegment", false},
                                   {"FirstSegmentConnectionAnchor", {0, 0}},
                                   {"LastSegmentConnectionAnchor", {0, 0}},
                                   {"overlapFactor", 0},
                                   {"WithPhysics", true},
                                   {"nodes", {{-3, 0, 0}, {3, 0, 0}}},
                                   {"SegmentsPrefabs", nlohmann::json::array()}};
  // The names are those used in scene files, not the C++ members: "SegmentsMode" here is
  // segmentsMode below. A mismatch names its field and the loop goes on.
  for (auto& [field, value] : defaults.items()) EXPECT_EQ(h->value("print field Rope " + field), value) << field;
  Rope* second = h->engine().findByPath("rope2")->getComponent<Rope>();
  EXPECT_EQ(second->segmentsMode, SegmentSelectionMode::Random);
  EXPECT_EQ(second->overflowMode, LineOverflowMode::Extend);
  EXPECT_EQ(second->nodes.size(), 3u);
  // Must stop the test on a wrong size, because the next line indexes element 0.
  ASSERT_EQ(second->segmentPrefabs.size(), 1u);
  // The scene gives only the name "segment"; a non-null reference shows that it was resolved to an
  // object.
  EXPECT_NE(second->segmentPrefabs[0].get(), nullptr);
  EXPECT_EQ(h->value("print field PatrolWaypoint StopProbability"), 0.5);
  EXPECT_EQ(h->value("print field PatrolWaypoint StopDuration"), 3);
  EXPECT_EQ(h->value("print field PatrolWaypoint StopDurationVariation"), 2);
  // The ball has no settings to compare, so the check is that its component list holds exactly
  // "Ball".
  EXPECT_EQ(h->value("print object ball")["components"], nlohmann::json::array({"Ball"}));
}

TEST(LevelData, ABadRopeModeIsAClearContentError) {
  SurvivalContent content;
  content.scene("badrope",
                R"({"objects": [{"name": "rope", "components": [{"type": "Rope", "SegmentsMode": "Spiral"}]}]})");
  auto h = gameOn(content);
  h->run("load badrope", true);
  // The error has to name the scene and list accepted modes, so that whoever wrote "Spiral" can
  // find the place and the right word.
  const std::string error = h->engine().lastSceneError();
  EXPECT_NE(error.find("badrope"), std::string::npos) << error;
  EXPECT_NE(error.find("\"RoundRobin\", \"Random\""), std::string::npos) << error;
}

}  // namespace
