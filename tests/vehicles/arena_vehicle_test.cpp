// The arena vehicle in a small killer arena: the motor ramp on every wheel, coins into the store at
// once, the flag's kill score, bombs (knock-back, 20 points each, death at 0), death holes, and a run
// that ends once.
#include <gtest/gtest.h>

#include "platform/core/statics.hpp"
#include "platform/physics/colliders.hpp"
#include "tests/vehicles/arena_content.hpp"

using namespace arenatest;
using Strings = std::vector<std::string>;

namespace {

// Reads the death flag by its registered name, the way content refers to it, and not through the
// C++ member. The result is dereferenced at once, so the name has to be registered.
bool playerDie() {
  return engine::Statics::read("headhuman.isPlayerDie")->get<bool>();
}

// ---------------------------------------------------------------- the drive model

struct RampStep {
  // Commands to run, then the motor speed and torque expected on each wheel once they have all
  // run. Steps of a case share one game, so a later step starts from the ramp the earlier ones
  // left.
  const char* commands;
  float speed;
  float torque;
};

struct RampCase {
  const char* name;
  int vehicle;
  std::vector<RampStep> steps;
};

class ArenaMotorRamp : public ::testing::TestWithParam<RampCase> {};

// The ramp is 2000 plus the number of frames in a row with a pedal held, and its sign gives the
// direction. A torque of 600000 goes with a held pedal, 10000 with none.
TEST_P(ArenaMotorRamp, EveryWheelFollowsThePedals) {
  ArenaContent content;
  auto h = startArena(content, GameMode::Killer, GetParam().vehicle);
  ArenaVehicle* car = arenaVehicle(*h);
  ASSERT_NE(car, nullptr);
  // Without this the loop over the wheels could pass on a vehicle that has none.
  ASSERT_GE(car->wheels.size(), 2u);
  int index = 0;
  for (const RampStep& step : GetParam().steps) {
    h->run(step.commands);
    for (const auto& wheel : car->wheels) {
      // Exact comparison is fine here: these whole numbers all fit a float without rounding.
      EXPECT_EQ(wheel->motor().motorSpeed, step.speed) << "step " << index << ": " << step.commands;
      EXPECT_EQ(wheel->motor().maxMotorTorque, step.torque) << "step " << index;
    }
    // The expected torque doubles as the expected pedal state, so a step needs no field of its own
    // for it.
    EXPECT_EQ(car->pedalHeld, step.torque == 600000) << "step " << index;
    ++index;
  }
}

// The left key is the accelerator and the right key the brake; "control" presses the same pedals
// by name. Ten frames of gas reach 2010, and a switch to the brake with no free frame between goes
// on to -2011. One frame without a pedal drops the speed to 0, and the next press starts again at
// 2001.
INSTANTIATE_TEST_SUITE_P(
    Arena, ArenaMotorRamp,
    ::testing::Values(
        RampCase{"AcceleratorRampsFrom2001",
                 0,
                 {{"frames 2", 0, 10000}, {"key down left\nframes 1", 2001, 600000}, {"frames 9", 2010, 600000}}},
        RampCase{"BrakeTurnsTheWheelsBackwards", 1, {{"control down brake\nframes 3", -2003, 600000}}},
        RampCase{"BothPedalsDriveForward", 2, {{"key down left\nkey down right\nframes 1", 2001, 600000}}},
        RampCase{
            "StraightFromGasToBrakeKeepsTheRamp",
            3,
            {{"key down left\nframes 10", 2010, 600000}, {"key up left\nkey down right\nframes 1", -2011, 600000}}},
        RampCase{"AFrameWithoutPedalsResetsIt",
                 4,
                 {{"control down gas\nframes 20", 2020, 600000},
                  {"control up gas\nframes 1", 0, 10000},
                  {"control down gas\nframes 1", 2001, 600000}}},
        RampCase{"TheSixWheelerDrivesAllThree", 4, {{"key down left\nframes 5", 2005, 600000}}}),
    [](const auto& p) { return std::string(p.param.name); });

// Each vehicle gets a fresh game, because the vehicle is chosen by a static that has to be set
// before the arena loads.
TEST(ArenaVehicle, TheSixWheelerHasThreeDrivenWheelsAndEveryVehicleItsOwnLook) {
  ArenaContent content;
  std::vector<std::size_t> wheels;
  std::vector<float> masses;
  for (int n = 0; n <= 5; ++n) {
    auto h = startArena(content, GameMode::Killer, n);
    ArenaVehicle* car = arenaVehicle(*h);
    ASSERT_NE(car, nullptr) << n;
    wheels.push_back(car->wheels.size());
    masses.push_back(car->knockBackBody->mass());
    EXPECT_EQ(car->gameObject().name(), vehiclePath(n));
    EXPECT_TRUE(car->gameObject().compareTag("Player"));
    // At 20 points per bomb, this range means that a vehicle lasts from one bomb to five.
    EXPECT_GE(car->hitPoints, 20);
    EXPECT_LE(car->hitPoints, 100);
    EXPECT_GE(car->knockBackBody->mass(), 30000) << "heavy enough for a bomb's knock-back";
    EXPECT_LE(car->knockBackBody->mass(), 40000);
  }
  // Listed by vehicle number, so the 3 belongs to vehicle 4.
  EXPECT_EQ(wheels, (std::vector<std::size_t>{2, 2, 2, 2, 3, 2}));
}

// ---------------------------------------------------------------- coins

struct CoinCase {
  // A coin's template and what it pays into the store.
  const char* templatePath;
  int value;
};

class ArenaCoins : public ::testing::TestWithParam<CoinCase> {};

// The stored coins are set before the load so that the run starts from 40. The coin hangs behind
// the spawn point and is only reached by the contact commands.
TEST_P(ArenaCoins, GoIntoTheStoreAtOnceAndCountOnce) {
  ArenaOptions options;
  options.pieces = {piece(GetParam().templatePath, -20, 3, "loot")};
  ArenaContent content(options);
  auto h = survivaltest::gameOn(content);
  h->run("pref set-int 硬币 40");
  ProcessStatics::arenaVehicle = 0;
  h->run("load arena\nframes 1");
  h->clearEvents();
  // Two parts of the vehicle reach the coin in the same physics step: it pays once.
  h->run("contact playervip0 loot\ncontact playervip0/wheel0 loot\ncontact playervip0 loot");
  // No frame is run between the contacts and these checks, so the run's count, the store, the HUD
  // text and the controller's field must all change in the contact itself. With gold that is 2 for
  // the run and 42 everywhere else.
  EXPECT_EQ(arenaVehicle(*h)->coinsThisRun, GetParam().value);
  EXPECT_EQ(prefInt(*h, "硬币"), 40 + GetParam().value) << "stored at the pick-up";
  EXPECT_EQ(text(*h, "HUD/CoinBox/lbCoins"), std::to_string(40 + GetParam().value));
  EXPECT_EQ(h->value("print field GameControlerKiller Coins"), 40 + GetParam().value);
  // The whole list is compared, so a second coin sound or any other sound since the load fails the
  // test.
  EXPECT_EQ(h->sounds(), Strings{"oneshot SoundControler/adSource coin"});
  // The coin leaves the scene only after a frame, which is why the repeated contacts above could
  // still find it.
  h->run("frames 1");
  EXPECT_EQ(h->engine().findByPath("loot"), nullptr) << "the coin is gone";
}

INSTANTIATE_TEST_SUITE_P(Arena, ArenaCoins, ::testing::Values(CoinCase{"Props/coin", 2}, CoinCase{"Props/coin1", 1}),
                         [](const auto& p) {
                           // The names are made from the value because a template path holds a
                           // slash, which a test name may not contain.
                           return std::string(p.param.value == 2 ? "GoldIsWorthTwo" : "SilverIsWorthOne");
                         });

// ---------------------------------------------------------------- contacts that only sound

struct SoundCase {
  // A tag on the touched object and the clip it must play.
  const char* tag;
  const char* clip;  // empty: nothing at all
};

class ArenaScenery : public ::testing::TestWithParam<SoundCase> {};

// Runs each tag twice, since the pref 音乐 set to 1 turns the sound off and leaving it unset keeps
// it on. The pref is written before the arena loads.
TEST_P(ArenaScenery, OnlyMakesItsSoundUnderTheSwitch) {
  for (bool soundOff : {false, true}) {
    ArenaOptions options;
    options.pieces = {tagged("thing", GetParam().tag, -20, 3)};
    ArenaContent content(options);
    auto h = survivaltest::gameOn(content);
    if (soundOff) h->run("pref set-int 音乐 1");
    ProcessStatics::arenaVehicle = 0;
    h->run("load arena\nframes 1");
    h->clearEvents();
    // 70 frames are more than the 60 an ending needs to open its panel, so an ending started by
    // mistake would show up in the host messages below.
    h->run("contact playervip0 thing\nframes 70");
    // Nothing is expected for an empty clip or with the sound off; otherwise exactly one shot of
    // the clip.
    const Strings expected = std::string(GetParam().clip).empty() || soundOff
                                 ? Strings{}
                                 : Strings{std::string("oneshot SoundControler/adSource ") + GetParam().clip};
    // Only one-shot sounds are kept, so that other sounds played during the 70 frames do not
    // disturb the comparison.
    Strings oneShots;
    for (const std::string& s : h->sounds())
      if (s.rfind("oneshot", 0) == 0) oneShots.push_back(s);
    EXPECT_EQ(oneShots, expected) << (soundOff ? "sound off" : "sound on");
    EXPECT_FALSE(playerDie());
    EXPECT_EQ(prefInt(*h, "Scorekill"), 0);
    EXPECT_EQ(h->hostMessages(), Strings{});
  }
}

// Tag and clip are not always the same word: a car plays "carhit", and a house shares the
// container's clip. The last three tags must stay silent.
INSTANTIATE_TEST_SUITE_P(Arena, ArenaScenery,
                         ::testing::Values(SoundCase{"box", "box"}, SoundCase{"bulk", "bulk"},
                                           SoundCase{"car", "carhit"}, SoundCase{"container", "container"},
                                           SoundCase{"house", "container"}, SoundCase{"stone", "stone"},
                                           SoundCase{"ground", ""}, SoundCase{"Untagged", ""},
                                           SoundCase{"bullet1", ""}),
                         [](const auto& p) { return std::string(p.param.tag); });

// ---------------------------------------------------------------- the flag

TEST(ArenaFlag, AddsFiftyAtOnceThenTheWinAddsOneAndFreezes) {
  ArenaContent content;
  auto h = survivaltest::gameOn(content);
  h->run("pref set-int Scorekill 7");
  ProcessStatics::arenaVehicle = 2;
  h->run("load arena\nframes 1");
  PanelSet::findOrCreate()->setGameMode(GameMode::Killer);
  h->run("contact playervip2 Flag");
  EXPECT_EQ(prefInt(*h, "Scorekill"), 57) << "before the win routine runs";
  EXPECT_EQ(h->value("print field GameControlerKiller Score"), 57);
  // The flag's trigger is switched off at the first touch, so physics cannot report it again while
  // the win is pending.
  EXPECT_FALSE(h->engine().findByPath("Flag")->getComponent<engine::BoxCollider2D>()->enabled());
  h->run("frames 59");
  EXPECT_EQ(h->timeScale(), 1);
  EXPECT_FALSE(h->active("Canvas/PanelWinGame"));
  h->run("frames 1");
  EXPECT_EQ(h->timeScale(), 0) << "frozen one second after the flag";
  EXPECT_TRUE(h->active("Canvas/PanelWinGame"));
  EXPECT_EQ(prefInt(*h, "Scorekill"), 58);
}

// ---------------------------------------------------------------- bombs

TEST(ArenaBombs, ThreeBombsFromFiftyKillOnceAndEachKnocksTheVehicleBack) {
  // The bombs stand 5 apart behind the spawn point, from x = -30 to -45, and are set off by
  // contact commands.
  ArenaOptions options;
  for (int i = 0; i < 4; ++i)
    options.pieces.push_back(piece("Props/bomb", -30.0f - 5 * i, 0, "bomb" + std::to_string(i)));
  ArenaContent content(options);
  auto h = startArena(content, GameMode::Killer, 0);
  ArenaVehicle* car = arenaVehicle(*h);
  // Set after the load. 50 is not a multiple of 20, so the third bomb would take it to -10 and
  // shows that the points stop at 0.
  car->hitPoints = 50;
  h->run("frames 30");
  std::vector<int> blood;
  for (int i = 0; i < 3; ++i) {
    // Measured anew for each bomb, because the vehicle may still be moving from the one before;
    // only the change in speed counts.
    const float before = car->knockBackBody->velocity().x;
    h->run("contact playervip0 bomb" + std::to_string(i) + "\nframes 1");
    blood.push_back(car->hitPoints);
    EXPECT_LT(car->knockBackBody->velocity().x - before, -12) << "bomb " << i << " knocks the vehicle back";
    EXPECT_EQ(h->engine().findByPath("bomb" + std::to_string(i)), nullptr) << "the bomb is gone";
    EXPECT_NE(h->engine().findByPath("bombblast"), nullptr) << "the blast shows";
    // 30 and 10 points leave the driver alive; only the third bomb, at i = 2, kills.
    EXPECT_EQ(playerDie(), i == 2) << "bomb " << i;
    h->run("frames 20");
  }
  EXPECT_EQ(blood, (std::vector<int>{30, 10, 0}));
  // A fourth bomb after the death blasts but starts no second ending.
  h->run("contact playervip0 bomb3\nframes 70");
  EXPECT_EQ(car->hitPoints, 0);
  // The messages were not cleared since the start, so this counts the fail panels of the whole
  // run. The death is 90 frames old by now, enough for its panel to have opened.
  EXPECT_EQ(count(h->hostMessages(), "ClickGameFail"), 1) << "one death, one fail panel";
  EXPECT_TRUE(h->active("Canvas/PanelOver"));
  EXPECT_EQ(h->timeScale(), 1) << "the world goes on behind the fail panel";
}

// The bomb's push (-40,000,000 N for one step) on each vehicle's chassis of 30 to 35.5 t: a knock-back
// of about 17 to 20 m/s once the wheels and the driver share it, and no launch into the sky.
class BombKnockBack : public ::testing::TestWithParam<int> {};

TEST_P(BombKnockBack, IsAboutSeventeenToTwentyMetresASecond) {
  ArenaOptions options;
  options.pieces = {piece("Props/bomb", -30, 0, "bomb")};
  ArenaContent content(options);
  auto h = startArena(content, GameMode::Killer, GetParam());
  ArenaVehicle* car = arenaVehicle(*h);
  // A second to settle on the ground, so that the drop from the spawn point does not count in the
  // speeds measured.
  h->run("frames 60");
  const float before = car->knockBackBody->velocity().x;
  h->run("contact " + vehiclePath(GetParam()) + " bomb\nframes 1");
  const engine::Vec2 after = car->knockBackBody->velocity();
  // The change in speed has to lie between -22 and -16.5, a little wider than the range in the
  // test's name.
  EXPECT_LT(after.x - before, -16.5f);
  EXPECT_GT(after.x - before, -22.0f);
  EXPECT_LT(std::abs(after.y), 2.0f);
}

// The end of the range is left out: this runs vehicles 0 to 5.
INSTANTIATE_TEST_SUITE_P(Arena, BombKnockBack, ::testing::Range(0, 6));

// The bomb is still there for the second contact, as no frame runs between the two. It must cost
// 20 points and not 40, and explode once.
TEST(ArenaBombs, OneBombReachedByTwoPartsInOneStepGoesOffOnce) {
  ArenaOptions options;
  options.pieces = {piece("Props/bomb", -30, 0, "bomb")};
  ArenaContent content(options);
  auto h = startArena(content, GameMode::Killer, 1);
  ArenaVehicle* car = arenaVehicle(*h);
  const int start = car->hitPoints;
  h->clearEvents();
  h->run("contact playervip1 bomb\ncontact playervip1 bomb\nframes 1");
  EXPECT_EQ(car->hitPoints, start - 20);
  EXPECT_EQ(count(h->sounds(), "oneshot SoundControler/adSource explosion"), 1);
}

// ---------------------------------------------------------------- death holes and the one ending

TEST(ArenaHole, KillsTheDriverAndOpensTheModesFailPanelASecondLater) {
  // Both modes open the same panel, and only the message of its retry button differs.
  for (GameMode mode : {GameMode::Killer, GameMode::Bonus}) {
    ArenaOptions options;
    options.pieces = {tagged("hole", "holedie", -20, 3)};
    ArenaContent content(options);
    // The pickup's driver has a DriverHead, the monster truck's the simpler ArenaDriverHead: each cries.
    const int vehicle = mode == GameMode::Killer ? 0 : 1;
    auto h = startArena(content, mode, vehicle);
    h->clearEvents();
    h->run("contact " + vehiclePath(vehicle) + " hole");
    EXPECT_TRUE(playerDie());
    // The death flag and the cry come with the contact, before any frame runs. The panel follows
    // 60 frames later.
    EXPECT_EQ(h->sounds(), Strings{"play " + vehiclePath(vehicle) + "/driver/head drivercry"});
    h->run("frames 59");
    EXPECT_FALSE(h->active("Canvas/PanelOver"));
    h->run("frames 1");
    ASSERT_TRUE(h->active("Canvas/PanelOver"));
    EXPECT_EQ(h->value("print field GameControlerKiller panelOver")["path"], "Canvas/PanelOver");
    h->run("click Canvas/PanelOver/panelimg/btnTry");
    const Strings host = h->hostMessages();
    // Retry asks for a new race in bonus mode and for the same map in killer mode.
    EXPECT_EQ(count(host, mode == GameMode::Bonus ? "ClickBtnRefrestGame" : "ClickbtnTryGame"), 1);
    EXPECT_FALSE(playerDie()) << "leaving the run clears the flag";
  }
}

// Endings that follow one another: the first one stands, the later ones start nothing.
struct EndingCase {
  // The commands bring about two endings in a row; won tells whether the first of them is the
  // flag.
  const char* name;
  const char* commands;
  bool won;
};

class OneEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(OneEnding, AFurtherEndingStartsNothing) {
  ArenaOptions options;
  options.pieces = {tagged("hole", "holedie", -20, 3), tagged("hole2", "holedie", -24, 3),
                    tagged("rock", "stone", -28, 3), piece("Props/bomb", -34, 0, "bomb")};
  ArenaContent content(options);
  auto h = startArena(content, GameMode::Killer, 5);
  // With 20 points left, one bomb is fatal, which the bomb case needs.
  arenaVehicle(*h)->hitPoints = 20;
  h->run("pref set-int Scorekill 0");
  h->run(GetParam().commands);
  // The second ending comes at most 30 frames after the first and would need 60 more, so 130
  // frames give it time to show if it had started.
  h->run("frames 130");
  const Strings host = h->hostMessages();
  // Win and fail are added up first: exactly one ending of either kind may be reported. The checks
  // after it settle which one.
  EXPECT_EQ(count(host, "ClickGameWin") + count(host, "ClickGameFail"), 1);
  EXPECT_EQ(count(host, "ClickGameWin"), GetParam().won ? 1 : 0);
  EXPECT_EQ(h->active("Canvas/PanelWinGame"), GetParam().won);
  EXPECT_EQ(h->active("Canvas/PanelOver"), !GetParam().won);
  // A win is worth the flag's 50 and 1 more. After a death the flag must add nothing, even when
  // touched in the same step.
  EXPECT_EQ(prefInt(*h, "Scorekill"), GetParam().won ? 51 : 0) << "a dead driver earns no flag";
}

// The stone is harmless to the body of the vehicle but deadly to the driver's head, so these cases
// name the head's path. In the last two the flag is touched first, and a death 10 frames later,
// before the win has run, must not take it away.
INSTANTIATE_TEST_SUITE_P(
    Arena, OneEnding,
    ::testing::Values(
        EndingCase{"TwoHoles", "contact playervip5 hole\ncontact playervip5 hole2", false},
        EndingCase{"HoleThenFlag", "contact playervip5 hole\nframes 30\ncontact playervip5 Flag", false},
        EndingCase{"HoleThenFlagInOneStep", "contact playervip5 hole\ncontact playervip5 Flag", false},
        EndingCase{"FatalBombThenFlag", "contact playervip5 bomb\nframes 10\ncontact playervip5 Flag", false},
        EndingCase{"HeadThenFlag", "contact playervip5/driver/head rock\nframes 10\ncontact playervip5 Flag", false},
        EndingCase{"FlagThenHole", "contact playervip5 Flag\nframes 10\ncontact playervip5 hole", true},
        EndingCase{"FlagThenHead", "contact playervip5 Flag\nframes 10\ncontact playervip5/driver/head rock", true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
