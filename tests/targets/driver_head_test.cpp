// The driver's head: which touches kill, what a death does (cry, blood, the trigger off, the fail
// panel one second later with the survival controller's buttons), and the arena variants.
#include "targets/driver_head.hpp"

#include <gtest/gtest.h>

#include "foundation/game_mode.hpp"
#include "match/panel_set.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/core/statics.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "tests/support/tagged_scenery.hpp"
#include "tests/vehicles/arena_content.hpp"
#include "tests/vehicles/survival_content.hpp"

using namespace survivaltest;
using Strings = std::vector<std::string>;

namespace {

// Reads the flag by its registered name, and dereferences the result unchecked, so the name must
// be registered before this is called.
bool playerDie() {
  return engine::Statics::read("headhuman.isPlayerDie")->get<bool>();
}

// Matches whole strings only, so a message that merely contains `item` is not counted.
int count(const Strings& list, const std::string& item) {
  return static_cast<int>(std::count(list.begin(), list.end(), item));
}

TEST(DriverHead, AVehicleOnItsRoofKillsItsDriverAndTheFailPanelFollowsASecondLater) {
  GameHarness h;
  startLevel(h);
  h.run("frames 30");
  EXPECT_FALSE(playerDie());
  // Turned over above the flat start, it falls on its driver's head.
  engine::GameObject& car = vehicleIn(h)->gameObject();
  car.setPosition({car.position().x, car.position().y + 2.6f, 0});
  car.setRotation(180);
  // The sounds are compared below as a complete list, so anything heard before the fall must be
  // gone from the history.
  h.clearEvents();
  int deathFrame = -1;
  // Steps one frame at a time so that the loop ends on the very frame of the death; the waits
  // below are counted from it. If no death comes within 120 frames, deathFrame stays -1 and the
  // assertion stops the test.
  for (int frame = 0; frame < 120 && deathFrame < 0; ++frame) {
    h.run("frames 1");
    if (playerDie()) deathFrame = frame;
  }
  ASSERT_GE(deathFrame, 0) << "the head touched the ground";
  EXPECT_EQ(h.sounds(), Strings{"play player0/driver/head drivercry"});
  EXPECT_FALSE(h.engine().findByPath("player0/driver/head")->getComponent<engine::CircleCollider2D>()->enabled());
  EXPECT_NE(h.engine().findByPath("blood"), nullptr) << "blood at the head";
  // The delay is 60 frames: after 59 the panel must still be closed, and the next frame opens it.
  // Checking both sides catches a panel that comes early as well as one that comes late.
  h.run("frames 59");
  EXPECT_FALSE(h.active("Canvas/PanelOver"));
  h.run("frames 1");
  EXPECT_TRUE(h.active("Canvas/PanelOver")) << "one second after the death";
  EXPECT_EQ(count(h.hostMessages(), "ClickGameFail"), 1);
  EXPECT_EQ(h.value("print field GameControler panelOver")["path"], "Canvas/PanelOver");
  EXPECT_EQ(h.timeScale(), 1) << "the game runs on behind the fail panel";
  // 60 frames have passed since the death, so this makes 190, beyond the 180 of the blood's three
  // seconds.
  h.run("frames 130");
  EXPECT_EQ(h.engine().findByPath("blood"), nullptr) << "the blood is gone after 3 seconds";
  EXPECT_EQ(count(h.hostMessages(), "ClickGameFail"), 1) << "a head dies once";
  EXPECT_TRUE(playerDie()) << "the survival controller leaves the flag set";
}

TEST(DriverHead, TheFailPanelsButtonsAreTheSurvivalControllers) {
  SurvivalContent content;
  content.withAllLevels();
  auto h = gameOn(content);
  startLevel(*h);
  tagged(*h, "rock", "stone");
  // The touch is handed over directly, without driving into the rock; 61 frames then outlast the
  // 60-frame delay of the panel.
  h->run("contact player0/driver/head rock\nframes 61");
  ASSERT_TRUE(h->active("Canvas/PanelOver"));
  h->run("click Canvas/PanelOver/panelimg/btnTry");
  const Strings host = h->hostMessages();
  EXPECT_EQ(count(host, "ClickbtnTryGame"), 1);
  EXPECT_FALSE(h->active("Canvas/PanelOver")) << "retry hides the kept fail panel";
  // Searching backwards from position 0 can only match at the start, so this asks whether the
  // scene's name begins with "lv".
  EXPECT_EQ(h->value("print state")["scene"].get<std::string>().rfind("lv", 0), 0u);
  EXPECT_TRUE(playerDie()) << "only the killer controller's buttons reset it";
}

struct TouchCase {
  const char* tag;
  bool kills;
};

class HeadTouch : public ::testing::TestWithParam<TouchCase> {};

// One expected value drives three checks: the flag, the host message and the cry must all agree.
// Harmless tags wait out the 61 frames too, so a fail message that came late would still be
// noticed.
TEST_P(HeadTouch, KillsOnlyOnGroundAndObstacles) {
  GameHarness h;
  startLevel(h);
  tagged(h, "thing", GetParam().tag);
  h.clearEvents();
  h.run("contact player0/driver/head thing\nframes 61");
  EXPECT_EQ(playerDie(), GetParam().kills);
  EXPECT_EQ(count(h.hostMessages(), "ClickGameFail"), GetParam().kills ? 1 : 0);
  EXPECT_EQ(count(h.sounds(), "play player0/driver/head drivercry"), GetParam().kills ? 1 : 0);
}

// The tag doubles as the name of the test case, so a new tag must be unique here and hold only
// characters that GoogleTest accepts in a name.
INSTANTIATE_TEST_SUITE_P(Targets, HeadTouch,
                         ::testing::Values(TouchCase{"ground", true}, TouchCase{"car", true}, TouchCase{"house", true},
                                           TouchCase{"container", true}, TouchCase{"box", true},
                                           TouchCase{"bulk", true}, TouchCase{"stone", true}, TouchCase{"coin", false},
                                           TouchCase{"coin1", false}, TouchCase{"flag", false},
                                           TouchCase{"holedie", false}, TouchCase{"Untagged", false}),
                         [](const auto& p) { return std::string(p.param.tag); });

TEST(DriverHead, TheCryIsHeardEvenWithSoundSwitchedOffButTheGlobalAudioIsMuted) {
  GameHarness h;
  // Set before the level starts, so the level begins with the sound already switched off.
  h.run("pref set-int 音乐 1");
  startLevel(h);
  tagged(h, "rock", "stone");
  h.clearEvents();
  h.run("contact player0/driver/head rock\nframes 1");
  // The head does not consult the switch; the muted global audio keeps it silent.
  EXPECT_EQ(h.sounds(), Strings{"play player0/driver/head drivercry"});
  // The play event is recorded even though nothing can be heard, so the silence needs this check
  // of its own.
  EXPECT_TRUE(engine::AudioListener::pause());
}

TEST(DriverHead, TwoTouchesInOneStepEndTheRunOnce) {
  GameHarness h;
  startLevel(h);
  tagged(h, "rock", "stone");
  tagged(h, "crate", "box");
  h.clearEvents();
  // Both contacts come before any frame is asked for, which puts the second one inside the
  // one-second wait for the panel, where a second death would show up as a doubled message or cry.
  h.run("contact player0/driver/head rock\ncontact player0/driver/head crate\nframes 61");
  // The head died at the first touch; the second, in the same step, changes nothing.
  EXPECT_EQ(count(h.hostMessages(), "ClickGameFail"), 1);
  EXPECT_EQ(count(h.sounds(), "play player0/driver/head drivercry"), 1);
  EXPECT_TRUE(h.active("Canvas/PanelOver"));
}

// The heads of the arena vehicles: the pickup's driver has a `DriverHead` (isSurvivalVehicle false), the monster
// truck's a `ArenaDriverHead`. Each opens the killer or bonus fail panel of the running mode a second after
// the death; only `DriverHead` sets the dead flag, only `ArenaDriverHead` freezes the game.
struct ArenaHeadCase {
  const char* name;
  // In the cases below 0 is the vehicle with `DriverHead` and 1 the one with `ArenaDriverHead`.
  int vehicle;
  GameMode mode;
  // The host message without its leading "Click": "btnTryGame" is expected as "ClickbtnTryGame".
  const char* retryEvent;
  bool setsTheFlag;
  float timeScaleAtThePanel;
};

class ArenaHead : public ::testing::TestWithParam<ArenaHeadCase> {};

TEST_P(ArenaHead, OpensTheModesFailPanel) {
  const ArenaHeadCase& c = GetParam();
  arenatest::ArenaOptions options;
  options.pieces = {arenatest::tagged("rock", "stone", -20, 3)};
  arenatest::ArenaContent content(options);
  auto h = arenatest::startArena(content, c.mode, c.vehicle);
  const std::string head = arenatest::vehiclePath(c.vehicle) + "/driver/head";
  h->clearEvents();
  // No frames are requested yet, so the flag, the cry and the disabled collider are checked as
  // immediate effects of the touch; only the panel has a delay.
  h->run("contact " + head + " rock");
  EXPECT_EQ(playerDie(), c.setsTheFlag);
  EXPECT_EQ(h->sounds(), Strings{"play " + head + " drivercry"});
  EXPECT_FALSE(h->engine().findByPath(head)->getComponent<engine::CircleCollider2D>()->enabled());
  h->run("frames 59");
  EXPECT_FALSE(h->active("Canvas/PanelOver"));
  h->run("frames 1");
  ASSERT_TRUE(h->active("Canvas/PanelOver"));
  EXPECT_EQ(count(h->hostMessages(), "ClickGameFail"), 1);
  EXPECT_EQ(playerDie(), c.setsTheFlag) << "set again by the arena branch, or never";
  EXPECT_EQ(h->timeScale(), c.timeScaleAtThePanel);
  // For `ArenaDriverHead` the time scale is 0 by now, so these cases also show that the button
  // works while the game is frozen.
  h->run("click Canvas/PanelOver/panelimg/btnTry");
  EXPECT_EQ(count(h->hostMessages(), std::string("Click") + c.retryEvent), 1);
  // With `DriverHead` this shows that retry clears the flag, unlike retry in a survival level;
  // with `ArenaDriverHead` it was never set.
  EXPECT_FALSE(playerDie());
}

// Both heads in both modes: the head decides the flag and the time scale, the mode decides which
// retry message is sent.
INSTANTIATE_TEST_SUITE_P(
    Targets, ArenaHead,
    ::testing::Values(ArenaHeadCase{"HeadInKillerMode", 0, GameMode::Killer, "btnTryGame", true, 1},
                      ArenaHeadCase{"HeadInBonusMode", 0, GameMode::Bonus, "BtnRefrestGame", true, 1},
                      ArenaHeadCase{"SimpleHeadInKillerMode", 1, GameMode::Killer, "btnTryGame", false, 0},
                      ArenaHeadCase{"SimpleHeadInBonusMode", 1, GameMode::Bonus, "BtnRefrestGame", false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// With GameMode::None the death opens the panel under HUD, not the one under Canvas, and the host
// hears of no failure.
TEST(DriverHead, OutsideTheArenaModesTheScenesOwnFailPanelShows) {
  arenatest::ArenaOptions options;
  options.pieces = {arenatest::tagged("rock", "stone", -20, 3)};
  arenatest::ArenaContent content(options);
  auto h = arenatest::startArena(content, GameMode::None, 0);
  h->run("contact playervip0/driver/head rock\nframes 61");
  EXPECT_TRUE(h->active("HUD/PanelOver"));
  EXPECT_FALSE(h->active("Canvas/PanelOver"));
  EXPECT_EQ(count(h->hostMessages(), "ClickGameFail"), 0);
}

TEST(DriverHead, AnArenaHeadInALevelWithoutAKillerControllerSaysSo) {
  GameHarness h;
  startLevel(h);
  engine::GameObject& o = h.engine().createObject("arenaHead");
  // Kept inactive while it is put together, so that headTrigger is already set when the head
  // becomes active.
  o.setActive(false);
  o.setPosition({-300, 40, 0});
  // Without gravity the body does not fall away from its place during the 61 frames.
  o.addComponent<engine::Rigidbody2D>().setGravityScale(0);
  auto& circle = o.addComponent<engine::CircleCollider2D>();
  circle.setTrigger(true);
  o.addComponent<ArenaDriverHead>().headTrigger = engine::Ref<engine::CircleCollider2D>(&circle);
  o.setActive(true);
  tagged(h, "rock", "stone");
  h.run("contact arenaHead rock\nframes 61");
  // The freeze does not depend on the controller: the time scale drops to 0 even though no fail
  // message can follow.
  EXPECT_EQ(h.timeScale(), 0);
  EXPECT_TRUE(logged(h, "no GameControlerKiller"));
  EXPECT_EQ(count(h.hostMessages(), "ClickGameFail"), 0);
}

// The names are looked up as text, so they must match the registered spelling exactly,
// "cicleCheck" included. Component fields answer with an object holding a path, while `blood`
// answers with a plain string.
TEST(DriverHead, RegistersItsFieldsAndTheProcessFlag) {
  GameHarness h;
  startLevel(h);
  EXPECT_EQ(h.value("print field headhuman isFree"), true);
  EXPECT_EQ(h.value("print field headhuman blood"), "Effects/blood");
  EXPECT_EQ(h.value("print field headhuman cicleCheck")["path"], "player0/driver/head");
  EXPECT_EQ(h.value("print field headhuman adPlay")["path"], "player0/driver/head");
  // The flag belongs to the process, not to one game, so where tests share a process this also
  // relies on an earlier death having been cleared.
  EXPECT_EQ(h.value("print static headhuman.isPlayerDie"), false);
}

}  // namespace
