// Every survival level is finished by the autopilot with the first garage vehicle, within a time
// that fits the level's length; and the autopilot drives through the game's own pedals.
#include <gtest/gtest.h>

#include "game/autopilot/level_run.hpp"
#include "match/survival_match.hpp"
#include "menus/garage.hpp"
#include "targets/driver_head.hpp"
#include "tests/support/game_harness.hpp"
#include "vehicles/survival_vehicle.hpp"

namespace {

class EveryLevelDriven : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevelDriven, ReachesTheFlagWithTheFirstVehicle) {
  GameHarness h;
  // A static that outlives the harness: a driver killed in an earlier test must not count as dead
  // in this run.
  ProcessStatics::driverDied = false;
  const std::string level = "lv" + std::to_string(GetParam());
  const autopilot::RunResult r = autopilot::runLevel(h.runtime(), level, 0);
  EXPECT_EQ(r.outcome, autopilot::Outcome::Finished) << level << ": " << r.summary();
  EXPECT_LE(r.time, r.timeLimit);
  // The limit is tied to the distance from start to flag, so a longer level is allowed more time
  // without a number of its own here.
  EXPECT_DOUBLE_EQ(r.timeLimit, autopilot::timeLimitFor(r.flagX - r.startX));
  RecordProperty("seconds", std::to_string(r.time));
  // After a run that did not finish, these checks would only add noise to the failure already
  // reported.
  if (r.outcome == autopilot::Outcome::Finished) {
    // The win is the game's own: the score counts it and the level freezes a second later.
    h.run("frames 70");
    EXPECT_EQ(h.value("print pref-int 分数"), 1);
    EXPECT_EQ(h.value("print state")["timeScale"], 0.0);
  }
}

// The end of Range is left out, hence the + 1 to include the last level.
INSTANTIATE_TEST_SUITE_P(Survival, EveryLevelDriven, ::testing::Range(1, SurvivalMatch::kLevelCount + 1),
                         [](const auto& p) { return "lv" + std::to_string(p.param); });

TEST(Autopilot, WorksTheGamesOwnPedalsAndLetsGoWhenSwitchedOff) {
  GameHarness h;
  ProcessStatics::survivalVehicle = 0;
  h.run("load lv1\nframes 2");
  auto& pilot = autopilot::AutopilotSystem::of(h.engine());
  // Compares addresses: asking the engine twice has to give the same object, or switching one on
  // would leave the other idle.
  EXPECT_EQ(&pilot, &autopilot::AutopilotSystem::of(h.engine())) << "one autopilot for the engine";
  pilot.setEnabled(h.engine(), true);
  h.run("frames 60");
  ASSERT_TRUE(pilot.hasVehicle());
  EXPECT_TRUE(h.engine().input().controlHeld("gas")) << "the on-screen gas, as a finger holds it";
  SurvivalVehicle* car = h.engine().findFirst<SurvivalVehicle>();
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->pedalHeld);
  // Checks the motor's speed as well as the pedal flag, so a pedal that is held but does not drive
  // the ramp fails here.
  EXPECT_GT(car->backWheel->motor().motorSpeed, SurvivalVehicle::kRampStart + 30)
      << "the motor ramp climbs as with a held pedal";
  EXPECT_GT(pilot.reading().speedX, 5);
  pilot.setEnabled(h.engine(), false);
  // The release is checked after two more frames, both at the input and in the car, so a control
  // left held by the autopilot would show.
  h.run("frames 2");
  EXPECT_FALSE(h.engine().input().controlHeld("gas"));
  EXPECT_FALSE(h.engine().input().controlHeld("brake"));
  EXPECT_FALSE(car->pedalHeld);
}

TEST(Autopilot, FollowsTheNextLevelAndRestsWhileTheGameIsPaused) {
  GameHarness h;
  ProcessStatics::survivalVehicle = 0;
  h.run("load lv2\nframes 2");
  auto& pilot = autopilot::AutopilotSystem::of(h.engine());
  pilot.setEnabled(h.engine(), true);
  h.run("frames 30\ncall GameControler btnPause\nframes 30");
  // Read 30 frames after the pause and compared 30 frames later, so only movement during the pause
  // itself counts.
  const float x = pilot.probe().position().x;
  h.run("frames 30");
  EXPECT_FLOAT_EQ(pilot.probe().position().x, x) << "paused: nothing moves";
  // The autopilot is not switched on again: it has to stay enabled across the load and find the
  // vehicle of lv3 by itself.
  h.run("call GameControler btnContinueGame\nload lv3\nframes 90");
  EXPECT_TRUE(pilot.hasVehicle()) << "the new level's vehicle";
  EXPECT_GT(pilot.probe().position().x, 3) << "and on its way";
}

TEST(Autopilot, ALevelWithoutAFlagOrAVehicleIsAClearResult) {
  GameHarness h;
  const auto missing = autopilot::runLevel(h.runtime(), "lv99", 0);
  EXPECT_EQ(missing.outcome, autopilot::Outcome::NoVehicle);
  EXPECT_NE(missing.summary().find("lv99"), std::string::npos) << missing.summary();
  const auto noCar = autopilot::runLevel(h.runtime(), "lv1", 9);
  EXPECT_EQ(noCar.outcome, autopilot::Outcome::NoVehicle) << "garage vehicle 9 has no template";
  // The static outlives this test, so it is set back to the first garage vehicle for whatever runs
  // next in the process.
  ProcessStatics::survivalVehicle = 0;
}

TEST(Autopilot, ARunThatGetsNowhereEndsStuck) {
  GameHarness h;
  ProcessStatics::driverDied = false;
  autopilot::RunLimits limits;
  // Short, to keep the test quick; the run's time is expected to be this same figure, so the two
  // change together.
  limits.stuckSeconds = 2;
  autopilot::PilotSettings idle;
  idle.cruiseSpeed = -1;  // always over the speed it keeps to: never on the gas, it stands where it was put
  limits.pilot = idle;
  const auto r = autopilot::runLevel(h.runtime(), "lv1", 0, limits);
  EXPECT_EQ(r.outcome, autopilot::Outcome::Stuck) << r.summary();
  EXPECT_NEAR(r.time, 2, 0.1);
  EXPECT_NEAR(r.x, r.startX, 0.2);
  // Found at position 0 means that the summary begins with these words.
  EXPECT_EQ(r.summary().rfind("stuck at ", 0), 0u) << r.summary();
}

}  // namespace
