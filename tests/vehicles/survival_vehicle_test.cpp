// The survival vehicle driven in the real first level: the motor ramp of the pedals, the engine and
// contact sounds under the sound switch, and the win at the flag.
#include <gtest/gtest.h>

#include "foundation/player_prefs.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/core/statics.hpp"
#include "platform/physics/colliders.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "tests/support/tagged_scenery.hpp"
#include "tests/vehicles/survival_content.hpp"

using namespace survivaltest;
using Strings = std::vector<std::string>;

namespace {

// One reading of the drive, taken from both wheel joints and the vehicle together. A default one
// is all zeros, which a working vehicle never shows at rest: its idle torque is 10000.
struct MotorReading {
  float speed;
  float torque;
  bool pedalHeld;
};

// Non-fatal checks are used because an ASSERT can't sit in a function that returns a value.
// Without a vehicle the all-zero reading comes back, so the caller's torque check fails too and no
// null pointer is followed. The back wheel's values stand for both wheels, once the two motors
// have compared equal.
MotorReading motorOf(GameHarness& h) {
  SurvivalVehicle* car = vehicleIn(h);
  EXPECT_NE(car, nullptr);
  if (!car) return {};
  const engine::JointMotor2D back = car->backWheel->motor();
  const engine::JointMotor2D front = car->frontWheel->motor();
  EXPECT_EQ(back, front) << "both wheels are always driven alike";
  return {back.motorSpeed, back.maxMotorTorque, car->pedalHeld};
}

// One step of a pedal sequence: commands (input and frames), then what the motors read.
struct RampStep {
  // Lines run in order within one call. A key or control stays down until a later line releases
  // it, even across steps.
  const char* commands;
  // The sign is the direction: positive for the gas, negative for the brake.
  float speed;
  float torque;
  bool pedalHeld;
};

// The steps of a case share one running game, so each expected speed depends on all the frames run
// before it. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct RampCase {
  const char* name;
  std::vector<RampStep> steps;
};

class MotorRamp : public ::testing::TestWithParam<RampCase> {};

// Speeds are compared exactly: the ramp moves in whole numbers, and a float holds whole numbers of
// this size without rounding.
TEST_P(MotorRamp, FollowsThePedals) {
  GameHarness h;
  startLevel(h);
  // A few frames with no pedal show the rest state first: speed 0 with torque 10000, against
  // 600000 while a pedal is held.
  h.run("frames 5");
  EXPECT_EQ(motorOf(h).speed, 0);
  EXPECT_EQ(motorOf(h).torque, 10000);
  int index = 0;
  for (const RampStep& step : GetParam().steps) {
    h.run(step.commands);
    const MotorReading m = motorOf(h);
    // A failed step doesn't end the loop, so the index in the message tells which step went wrong
    // first.
    EXPECT_EQ(m.speed, step.speed) << "step " << index << ": " << step.commands;
    EXPECT_EQ(m.torque, step.torque) << "step " << index;
    EXPECT_EQ(m.pedalHeld, step.pedalHeld) << "step " << index;
    ++index;
  }
}

// The first held frame reads 2001 and each further one adds 1, so 1 + 9 frames give 2010. The
// pedal only chooses the sign: after 100 frames of gas the next frame on the brake reads -2101,
// not -2001. With both held, forward wins. Only a frame with no pedal at all sets the count back,
// and the next press starts at 2001 again.
INSTANTIATE_TEST_SUITE_P(
    Vehicle, MotorRamp,
    ::testing::Values(RampCase{"AcceleratorKeyRampsFrom2001",
                               {{"key down left\nframes 1", 2001, 600000, true}, {"frames 9", 2010, 600000, true}}},
                      RampCase{"BrakeKeyDrivesBackwards",
                               {{"key down right\nframes 1", -2001, 600000, true}, {"frames 4", -2005, 600000, true}}},
                      RampCase{"OnScreenGas",
                               {{"control down gas\nframes 1", 2001, 600000, true}, {"frames 2", 2003, 600000, true}}},
                      RampCase{"OnScreenBrake", {{"control down brake\nframes 3", -2003, 600000, true}}},
                      RampCase{"BothPedalsDriveForward",
                               {{"key down left\nkey down right\nframes 1", 2001, 600000, true},
                                {"key up left\ncontrol down gas\nframes 1", 2002, 600000, true}}},
                      RampCase{"TheRampCarriesOverFromOnePedalToTheOther",
                               {{"key down left\nframes 100", 2100, 600000, true},
                                {"key up left\nkey down right\nframes 1", -2101, 600000, true}}},
                      RampCase{"OneFrameWithoutPedalsResetsIt",
                               {{"key down left\nframes 50", 2050, 600000, true},
                                {"key up left\nframes 1", 0, 10000, false},
                                {"key down left\nframes 1", 2001, 600000, true}}},
                      RampCase{"AKeyAndTheScreenShareOneCounter",
                               {{"control down gas\nframes 10", 2010, 600000, true},
                                {"control up gas\ncontrol down brake\nframes 1", -2011, 600000, true},
                                {"control up brake\nframes 1", 0, 10000, false}}}),
    [](const auto& p) { return std::string(p.param.name); });

// The level's own on-screen buttons, pressed with a finger where the screen shows them.
TEST(OnScreenPedals, AFingerOnTheGasAndThenTheBrakeButtonDrivesTheWheels) {
  GameHarness h;
  startLevel(h);
  h.run("frames 2");
  // The button's place is read from the running level's layout, so the test follows the button if
  // the scene moves it.
  auto centreOf = [&](const char* path) {
    return h.engine().findByPath(path)->getComponent<engine::RectTransform>()->rect().center();
  };
  const engine::Vec2 gas = centreOf("HUD/gas");
  const engine::Vec2 brake = centreOf("HUD/brake");
  EXPECT_GT(gas.x, brake.x) << "gas on the right, brake on the left";
  using Phase = engine::PointerEvent::Phase;
  // All three events carry pointer id 1, which makes them one finger. Each is pushed straight into
  // the engine's input and needs a frame to run before the motors show it.
  h.engine().input().push(engine::PointerEvent{1, Phase::Down, gas});
  h.run("frames 1");
  EXPECT_EQ(motorOf(h).speed, 2001);
  // The finger moves without an Up in between, so no frame passes without a pedal and the count
  // goes from 2001 to -2002.
  h.engine().input().push(engine::PointerEvent{1, Phase::Move, brake});
  h.run("frames 1");
  EXPECT_EQ(motorOf(h).speed, -2002) << "sliding onto the brake carries the ramp on";
  // Lifting the finger over the brake, not over the gas where it went down, must still leave no
  // pedal held.
  h.engine().input().push(engine::PointerEvent{1, Phase::Up, brake});
  h.run("frames 1");
  EXPECT_EQ(motorOf(h).speed, 0);
  EXPECT_EQ(motorOf(h).torque, 10000);
}

// Keeps both the play and the stop lines of the engine's source, in order and with repeats, so a
// caller can compare the whole history. Contact and win sounds come from another source and drop
// out.
Strings engineSounds(const GameHarness& h) {
  Strings out;
  for (const std::string& s : h.sounds())
    if (s.find("SoundControler/SoundGas") != std::string::npos) out.push_back(s);
  return out;
}

// Two presses, the gas for 40 frames and the brake for 20, with 5 free frames between them. That
// must give exactly two play and stop pairs; a restart in any held frame would add lines and break
// the equality.
TEST(VehicleSound, TheEngineStartsOnceWhileAPedalIsHeldAndStopsOnRelease) {
  GameHarness h;
  startLevel(h);
  // Only what sounds from here on counts, not what the loading level may have played.
  h.clearEvents();
  h.run("key down left\nframes 40\nkey up left\nframes 5\ncontrol down brake\nframes 20\ncontrol up brake\nframes 2");
  // Asked every frame, the loop would restart sixty times a second: a sounding engine is left alone.
  EXPECT_EQ(engineSounds(h), (Strings{"play SoundControler/SoundGas engine", "stop SoundControler/SoundGas",
                                      "play SoundControler/SoundGas engine", "stop SoundControler/SoundGas"}));
}

struct SwitchCase {
  const char* name;
  const char* setting;  // commands before the level loads
  // What the setting should lead to: the listener's state and whether the run is heard at all.
  bool soundOn;
};

class SoundSwitchInLevel : public ::testing::TestWithParam<SwitchCase> {};

// The setting is stored before the level loads, then one whole run is driven and its sounds are
// looked through at the end.
TEST_P(SoundSwitchInLevel, DecidesEverySoundOfTheRun) {
  GameHarness h;
  h.run(GetParam().setting);
  startLevel(h);
  // The switch shows in two places that must agree: sound on means not paused at volume 1, sound
  // off means paused at volume 0.
  EXPECT_EQ(engine::AudioListener::pause(), !GetParam().soundOn);
  EXPECT_EQ(engine::AudioListener::volume(), GetParam().soundOn ? 1.0f : 0.0f);
  h.clearEvents();
  const Drive d = driveToFlag(h, true, 40);
  // Fatal, because without the flag there is no win sound to look for.
  ASSERT_TRUE(d.reachedFlag);
  // 70 frames outlast the 60 between the flag and the win panel, so the sounds of both moments are
  // in the list.
  h.run("frames 70");
  const Strings heard = h.sounds();
  if (!GetParam().soundOn) {
    // The message is only built when the check fails, that is when the list has an entry, so
    // front() is never asked of an empty list.
    EXPECT_TRUE(heard.empty()) << "first of " << heard.size() << ": " << heard.front();
  } else {
    EXPECT_NE(std::find(heard.begin(), heard.end(), "play SoundControler/SoundGas engine"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "oneshot SoundControler/adSource stone"), heard.end())
        << "the stones of the level knock";
    EXPECT_NE(std::find(heard.begin(), heard.end(), "oneshot SoundControler/adSource win"), heard.end());
  }
}

// Only the value 1 turns the sound off. A missing setting, 0 and even 2 leave it on.
INSTANTIATE_TEST_SUITE_P(Vehicle, SoundSwitchInLevel,
                         ::testing::Values(SwitchCase{"Absent", "", true},
                                           SwitchCase{"Zero", "pref set-int 音乐 0", true},
                                           SwitchCase{"Off", "pref set-int 音乐 1", false},
                                           SwitchCase{"Two", "pref set-int 音乐 2", true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct ContactCase {
  const char* tag;
  const char* clip;  // "" for none
};

class ContactSound : public ::testing::TestWithParam<ContactCase> {};

// Each pass of the loop plays in a game of its own, so the setting of the silent pass can't reach
// the other one.
TEST_P(ContactSound, PlaysTheTagsClipOnlyWhileSoundIsOn) {
  for (bool soundOn : {true, false}) {
    GameHarness h;
    // The empty command leaves the setting absent, which counts as sound on.
    h.run(soundOn ? "" : "pref set-int 音乐 1");
    startLevel(h);
    // The contact command below finds the object by this name, so it has to be in the level first.
    tagged(h, "thing", GetParam().tag);
    h.clearEvents();
    h.run("contact player0 thing\nframes 1");
    Strings oneShots;
    // A search that may only match at position 0 is a prefix test. It leaves out the play and stop
    // lines of looping sounds.
    for (const std::string& s : h.sounds())
      if (s.rfind("oneshot", 0) == 0) oneShots.push_back(s);
    // Comparing the whole list also catches a clip played twice: "car" must give the single line
    // for "carhit". A tag without a clip and a switched-off sound share the other branch, where
    // nothing may be heard.
    if (soundOn && *GetParam().clip)
      EXPECT_EQ(oneShots, Strings{std::string("oneshot SoundControler/adSource ") + GetParam().clip});
    else
      EXPECT_TRUE(oneShots.empty()) << GetParam().tag << " with sound " << (soundOn ? "on" : "off");
    EXPECT_FALSE(engine::Statics::read("headhuman.isPlayerDie")->get<bool>()) << "scenery does not hurt the vehicle";
  }
}

// Most clips are named like their tag, but "car" plays "carhit" and "house" shares the clip of
// "container". The last three tags are silent. The tag also names the test, so no tag may be
// listed twice.
INSTANTIATE_TEST_SUITE_P(Vehicle, ContactSound,
                         ::testing::Values(ContactCase{"box", "box"}, ContactCase{"bulk", "bulk"},
                                           ContactCase{"car", "carhit"}, ContactCase{"container", "container"},
                                           ContactCase{"house", "container"}, ContactCase{"stone", "stone"},
                                           ContactCase{"ground", ""}, ContactCase{"coin", ""},
                                           ContactCase{"Untagged", ""}),
                         [](const auto& p) { return std::string(p.param.tag); });

std::string text(GameHarness& h, const std::string& path) {
  return h.value("print text " + path).get<std::string>();
}

// A survival score at the top of the int range stays there after another win.
TEST(VehicleWin, AScoreAtItsTopStaysThereAfterAWin) {
  // 2147483647 is the largest 32-bit int, so one more win can't be added. Both the stored score
  // and the label must still show that value, not a wrapped negative one.
  GameHarness h;
  h.run("pref set-int 分数 2147483647");
  startLevel(h);
  h.run("key down left");
  bool won = false;
  // At most 2400 frames, 40 seconds of game time, with the accelerator held throughout.
  for (int frame = 0; frame < 40 * 60 && !won; ++frame)
    for (auto& e : h.run("frames 1"))
      if (e["event"] == "log" && e["text"] == "游戏胜利") won = true;
  ASSERT_TRUE(won);
  // The win is counted 60 frames after the touch, so the score is read only then.
  h.run("frames 60");
  EXPECT_EQ(h.value("print pref-int 分数"), 2147483647);
  EXPECT_EQ(text(h, "HUD/ScoreBox/lbScore"), "2147483647");
}

// Drives to the flag one frame at a time, so that the frame of the touch is known exactly and the
// delay can be checked to the frame.
TEST(VehicleWin, TheFlagCountsTheWinAndOpensTheWinPanelOneSecondLater) {
  GameHarness h;
  h.run("pref set-int 分数 7");
  startLevel(h);
  EXPECT_EQ(text(h, "HUD/ScoreBox/lbScore"), "7");
  h.run("key down left");
  // Stays -1 until the flag is touched, which is also what keeps the loop going.
  int contactFrame = -1;
  for (int frame = 0; frame < 40 * 60 && contactFrame < 0; ++frame)
    for (auto& e : h.run("frames 1"))
      if (e["event"] == "log" && e["text"] == "游戏胜利") contactFrame = frame;
  ASSERT_GE(contactFrame, 0) << "the vehicle reached the flag";
  EXPECT_FALSE(h.engine().findByPath("Flag")->getComponent<engine::BoxCollider2D>()->enabled())
      << "the flag's trigger is off after the first touch";
  // One frame short of the second: the game still runs, the score is still 7 and the panel is
  // closed. The next single frame must change all three.
  h.run("frames 59");
  EXPECT_EQ(h.timeScale(), 1);
  EXPECT_EQ(h.value("print pref-int 分数"), 7);
  EXPECT_FALSE(h.active("Canvas/PanelWin"));
  h.run("frames 1");
  EXPECT_EQ(h.timeScale(), 0) << "frozen one second after the flag";
  EXPECT_EQ(h.value("print pref-int 分数"), 8);
  EXPECT_EQ(text(h, "HUD/ScoreBox/lbScore"), "8");
  EXPECT_EQ(text(h, "HUD/PanelWin/card/lbScoreWinGame"), "8");
  EXPECT_TRUE(h.active("Canvas/PanelWin"));
  EXPECT_EQ(text(h, "Canvas/PanelWin/panelimg/lbScore"), "8");
  EXPECT_EQ(h.value("print field GameControler Score"), 8);
  EXPECT_EQ(h.value("print field GameControler PanelgameWin")["path"], "Canvas/PanelWin");
  const Strings host = h.hostMessages();
  EXPECT_EQ(std::count(host.begin(), host.end(), "ClickGameWin"), 1);
  // Frozen: nothing moves on, however long the panel stays open.
  const float x = vehicleIn(h)->gameObject().position().x;
  // The accelerator is still held here, so only the time scale of 0 keeps the vehicle in place.
  // That is why the position may be compared exactly.
  h.run("frames 120");
  EXPECT_EQ(vehicleIn(h)->gameObject().position().x, x);
  EXPECT_EQ(h.value("print pref-int 分数"), 8);
  // After the restart the value can only come from what was stored, not from the objects of the
  // run.
  h.restart();
  EXPECT_EQ(h.value("print pref-int 分数"), 8) << "the score is kept by the store";
}

// The next level may be any of them, so every level needs a scene to load; the check below accepts
// any scene whose name starts with "lv". The content is declared before the harness and so
// outlives the game that reads from it.
TEST(VehicleWin, TheWinPanelsButtonsAreTheLevelsMenuAndNext) {
  SurvivalContent content;
  content.withAllLevels();
  auto h = gameOn(content);
  startLevel(*h);
  // The contact is reported by command, which saves the drive. 61 frames cover the 60 of the delay
  // and one more.
  h->run("contact player0 Flag\nframes 61");
  ASSERT_EQ(h->timeScale(), 0);
  h->run("click Canvas/PanelWin/panelimg/btnNext");
  EXPECT_EQ(h->timeScale(), 1);
  EXPECT_EQ(h->value("print state")["scene"].get<std::string>().rfind("lv", 0), 0u);
  const Strings host = h->hostMessages();
  EXPECT_NE(std::find(host.begin(), host.end(), "ClickbtnNextGame"), host.end());
  EXPECT_FALSE(h->active("Canvas/PanelWin")) << "the kept panel is hidden before the next level";
}

TEST(VehicleWin, OneFlagCountsOnceEvenWhenTouchedTwiceInOneStep) {
  GameHarness h;
  startLevel(h);
  // Two parts of the vehicle touching the flag in the same physics step report twice.
  h.run("contact player0 Flag\ncontact player0 Flag\nframes 62");
  EXPECT_EQ(h.value("print pref-int 分数"), 1);
  const Strings host = h.hostMessages();
  EXPECT_EQ(std::count(host.begin(), host.end(), "ClickGameWin"), 1);
}

// The second flag is a separate object with its own collider, so switching off the first one's
// trigger doesn't stop it. Both are touched before a frame runs, and still only one win may count.
TEST(VehicleWin, ASecondFlagWinsNothingMore) {
  GameHarness h;
  startLevel(h);
  tagged(h, "Flag2", "flag").getComponent<engine::BoxCollider2D>()->setTrigger(true);
  h.run("contact player0 Flag\ncontact player0 Flag2\nframes 62");
  EXPECT_EQ(h.value("print pref-int 分数"), 1) << "a run is won once";
  const Strings host = h.hostMessages();
  EXPECT_EQ(std::count(host.begin(), host.end(), "ClickGameWin"), 1);
}

// The head's contact with the rock kills the driver, and the flag is touched 30 frames later. The
// 92 frames after that leave ample time for a win to be counted, so a score of 0 means that none
// was started.
TEST(VehicleWin, ADeadDriverRollingOntoTheFlagDoesNotWin) {
  GameHarness h;
  startLevel(h);
  tagged(h, "rock", "stone");
  h.run("contact player0/driver/head rock\nframes 30\ncontact player0 Flag\nframes 92");
  EXPECT_EQ(h.value("print pref-int 分数"), 0);
  EXPECT_TRUE(h.value("print active Canvas/PanelOver").get<bool>()) << "the fail panel stays";
  EXPECT_FALSE(h.value("print active Canvas/PanelWin").get<bool>());
  // A won game would stand at 0 here.
  EXPECT_EQ(h.value("print state")["timeScale"], 1);
  // The fail panel's buttons still work: retry leaves for another level.
  h.run("click Canvas/PanelOver/panelimg/btnTry\nframes 1", true);
  const Strings host = h.hostMessages();
  EXPECT_EQ(std::count(host.begin(), host.end(), "ClickGameWin"), 0);
  EXPECT_EQ(std::count(host.begin(), host.end(), "ClickbtnTryGame"), 1);
}

// The win is complete and the game frozen before the second round of contacts. The stone must
// still knock, while touching the flag again adds neither a sound nor a point.
TEST(VehicleWin, ALateContactAfterTheWinOnlyPlaysItsSound) {
  GameHarness h;
  startLevel(h);
  tagged(h, "rock", "stone");
  h.run("contact player0 Flag\nframes 62");
  h.clearEvents();
  h.run("contact player0 rock\ncontact player0 Flag\nframes 62");
  EXPECT_EQ(h.sounds(), Strings{"oneshot SoundControler/adSource stone"});
  EXPECT_EQ(h.value("print pref-int 分数"), 1);
}

// The scene holds only a camera, ground, a flag and the vehicle, so there is no controller to
// count the win or show a panel. The score must be stored all the same and the log must name what
// was lacking.
TEST(VehicleWin, AFlagWithoutAMatchControllerStoresTheScoreAndSaysSo) {
  SurvivalContent content;
  content.scene("bare", R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "Ground", "tag": "ground", "components": [
      {"type": "EdgeCollider2D", "points": [[30, 0], [-30, 0]], "solidSide": "up"}]},
    {"name": "Flag", "tag": "flag", "position": [5, 0], "components": [
      {"type": "BoxCollider2D", "isTrigger": true, "size": [0.5, 6]}]},
    {"template": "Player/player0", "position": [0, 0.1]}]})");
  auto h = gameOn(content);
  // The scene places its vehicle itself, so it is loaded directly and not through startLevel,
  // which chooses a garage vehicle.
  h->run("load bare\nframes 2\ncontact player0 Flag\nframes 62");
  EXPECT_EQ(h->value("print pref-int 分数"), 1);
  EXPECT_TRUE(logged(*h, "without a GameControler"));
}

TEST(VehicleParts, DestroyCarLetsTheRiderAndTheWheelsGo) {
  GameHarness h;
  startLevel(h);
  // A second to settle on the springs, so that the height taken below is the resting one.
  h.run("frames 60");
  SurvivalVehicle* car = vehicleIn(h);
  ASSERT_NE(car, nullptr);
  const float standing = car->gameObject().position().y;
  // Only the joints let go. The vehicle's object and component stay, so the pointer is still good
  // for the checks that follow.
  h.run("call PlayerControler DestroyCar\nframes 1");
  EXPECT_FALSE(car->backWheel->connected());
  EXPECT_FALSE(car->frontWheel->connected());
  // Fatal, since the next line reads the first hinge.
  ASSERT_EQ(car->hinges.size(), 1u);
  EXPECT_FALSE(car->hinges[0]->connected());
  h.run("frames 60");
  // The margin of 0.05 keeps a slight bob of the springs from passing as a drop.
  EXPECT_LT(car->gameObject().position().y, standing - 0.05f) << "the body has dropped off its loose wheels";
}

}  // namespace
