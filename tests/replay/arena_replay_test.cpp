// Killer and bonus runs replay exactly too: a killer map with stickmen to run over and the vehicle's
// gun firing, and a bonus race, each recorded in one game and played back in a fresh one. The killer
// win settles the map's record as its kill score, the race's as its time.
#include <cstdlib>

#include "foundation/run_records.hpp"
#include "match/panel_set.hpp"
#include "targets/gun.hpp"
#include "targets/stickman.hpp"
#include "tests/replay/replay_support.hpp"
#include "tests/vehicles/arena_content.hpp"

using namespace replaytest;
using namespace arenatest;

namespace {

struct ArenaCase {
  const char* scene;
  GameMode mode;
  bool bonus;
};

class ArenaRuns : public ::testing::TestWithParam<ArenaCase> {};

TEST_P(ArenaRuns, ReplayEndsInTheRecordedStateWithKillsAndTheGun) {
  const ArenaCase& c = GetParam();
  ArenaOptions options;
  options.bonus = c.bonus;
  options.flagX = 70;
  for (int i = 0; i < 4; ++i)
    options.pieces.push_back(piece("Enemies/stickman", 14.0f + 11 * i, 0, "enemy" + std::to_string(i)));
  options.pieces.push_back(piece("Props/coin", 30, 1.5f, "gold"));
  ArenaContent content(options, c.scene);

  std::shared_ptr<const engine::replay::Replay> run;
  {
    GameHarness::Settings s;
    s.contentDir = content.root();
    s.seed = 5;
    s.firstScene = "menu";
    GameHarness h(s);
    RunReplays::install(h.runtime(), kVersion);
    h.run("frames 2");
    // The menu's mode button and the shop's play button, as a player would have pressed them.
    PanelSet::findOrCreate()->setGameMode(c.mode);
    ProcessStatics::arenaVehicle = 2;
    ProcessStatics::driverDied = false;
    h.run(std::string("load ") + c.scene + "\nkey down left");
    run = untilRecorded(h, 60);
    ASSERT_TRUE(run) << "the run ended";
    EXPECT_EQ(run->outcome, "win");
    EXPECT_GT(ProcessStatics::stickmanHits, 0) << "stickmen were hit";
    ASSERT_NE(Gun::current(), nullptr) << "the vehicle carries its gun";
    EXPECT_LT(Gun::current()->secondsToNextShot, Gun::current()->secondsBetweenShots) << "and it counts to its shots";
    EXPECT_EQ(run->contextValue("vehicle"), "PlayerVip/playervip2");
    if (const char* dir = std::getenv("STICKDRIVE_SCREENSHOT_DIR"))
      h.run(std::string("wait 0.5\nscreenshot ") + dir + "/win_" + c.scene + ".png");
    const auto best = RunRecords::best(c.scene);
    ASSERT_TRUE(best);
    if (c.mode == GameMode::Killer)
      EXPECT_GE(*best, 50 + 1 + 5) << "the kill score of the run: the flag, the win and at least a hit";
    else
      EXPECT_NEAR(*best, run->gameSeconds - 1, 0.02) << "a race is timed";
  }
  const auto result = playInFreshGame(*run, kVersion, content.root());
  EXPECT_TRUE(result.matched) << result.summary();
}

INSTANTIATE_TEST_SUITE_P(Modes, ArenaRuns,
                         ::testing::Values(ArenaCase{"map3", GameMode::Killer, false},
                                           ArenaCase{"race5", GameMode::Bonus, true}),
                         [](const auto& param) { return std::string(param.param.scene); });

}  // namespace
