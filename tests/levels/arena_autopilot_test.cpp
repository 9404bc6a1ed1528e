// Every killer map and bonus race is finished by the autopilot with one arena vehicle (the
// six-wheeler, PlayerVip/playervip4), and the win is the game's own; the autopilot drives arena
// vehicles of any number of wheels through the game's own pedals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "foundation/pref_keys.hpp"
#include "foundation/process_statics.hpp"
#include "game/autopilot/level_run.hpp"
#include "tests/support/game_harness.hpp"

namespace {

// The vehicle CI drives an arena level with: the six-wheeler, which finishes every one
// (stickdrive-levelcheck --all shows how every vehicle fares).
constexpr int kCheckVehicle = 4;

std::vector<std::string> arenaLevels() {
  std::vector<std::string> out;
  for (int n = 1; n <= 12; ++n) out.push_back("map" + std::to_string(n));
  for (int n = 1; n <= 18; ++n) out.push_back("race" + std::to_string(n));
  return out;
}

class EveryArenaLevelDriven : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryArenaLevelDriven, ReachesTheFlag) {
  GameHarness h;
  const std::string level = GetParam();
  const autopilot::RunResult r = autopilot::runLevel(h.runtime(), level, kCheckVehicle);
  ASSERT_EQ(r.outcome, autopilot::Outcome::Finished) << level << ": " << r.summary();
  EXPECT_LE(r.time, r.timeLimit);
  RecordProperty("seconds", std::to_string(r.time));
  // The win is the game's own: 50 for the flag and 1 for the win in the kill score, the run's coins
  // and bonus in the store, and the game frozen a second later.
  h.run("frames 70");
  EXPECT_GE(h.value(std::string("print pref-int ") + PrefKeys::ScoreKill).get<int>(), 51);
  EXPECT_GT(h.value(std::string("print pref-int ") + PrefKeys::Coins).get<int>(), 0);
  EXPECT_EQ(h.value("print state")["timeScale"], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Arena, EveryArenaLevelDriven, ::testing::ValuesIn(arenaLevels()),
                         [](const auto& p) { return p.param; });

TEST(ArenaAutopilot, DrivesASixWheelerByItsHindmostAndForemostWheels) {
  GameHarness h;
  ProcessStatics::arenaVehicle = 4;  // the six-wheeler
  h.run("load race1\nframes 2");
  auto& pilot = autopilot::AutopilotSystem::of(h.engine());
  pilot.setEnabled(h.engine(), true);
  h.run("frames 90");
  ASSERT_TRUE(pilot.hasVehicle()) << "an arena vehicle is driven too";
  EXPECT_TRUE(h.engine().input().controlHeld("gas"));
  EXPECT_GT(pilot.reading().speedX, 5);
  EXPECT_TRUE(pilot.reading().backWheelOnGround && pilot.reading().frontWheelOnGround);
  EXPECT_GT(pilot.probe().position().x, 5);
  pilot.setEnabled(h.engine(), false);
  h.run("frames 2");
  EXPECT_FALSE(h.engine().input().controlHeld("gas"));
}

TEST(ArenaAutopilot, FallingIntoADeathHoleIsACrash) {
  // The pickup set down over map2's death hole drops onto its floor: the driver dies there and the
  // run is decided as a crash at once, not as stuck or out of time.
  GameHarness h;
  autopilot::LevelRun run(h.runtime());
  ASSERT_TRUE(run.begin("map2", 0).ok());
  for (int i = 0; i < 5; ++i) run.frame();
  engine::GameObject* hole = h.engine().findByPath("Holes/hole0");
  ASSERT_NE(hole, nullptr);
  const engine::Vec3 at = hole->position();
  h.run("teleport playervip0 " + std::to_string(at.x) + " " + std::to_string(at.y + 2.5));
  const autopilot::RunResult& r = run.finish();
  EXPECT_EQ(r.outcome, autopilot::Outcome::Crashed) << r.summary();
  EXPECT_LT(r.time, 5) << r.summary();
  EXPECT_TRUE(h.value("print static headhuman.isPlayerDie").get<bool>());
}

// The shop's order of price is an order of worth. On the arena levels where the vehicles differ (the
// ones some of them do not finish), the autopilot finishes at least as many with each dearer vehicle
// and every one with the dearest; and the display models' ratings add up higher the dearer they are.
TEST(ArenaLadder, EachDearerVehicleFinishesAtLeastAsManyOfTheHardLevels) {
  const std::vector<std::string> hard = {"map4", "map9", "race2", "race13", "race14", "race18"};
  std::vector<int> finished;
  for (int vehicle = 0; vehicle <= 5; ++vehicle) {
    int n = 0;
    for (const std::string& level : hard) {
      GameHarness h;
      n += autopilot::runLevel(h.runtime(), level, vehicle).outcome == autopilot::Outcome::Finished;
    }
    finished.push_back(n);
  }
  for (std::size_t v = 1; v < finished.size(); ++v)
    EXPECT_GE(finished[v], finished[v - 1]) << "vehicle " << v << " finishes fewer than vehicle " << v - 1;
  EXPECT_EQ(finished.back(), static_cast<int>(hard.size()));
  EXPECT_LT(finished.front(), finished.back()) << "the free vehicle finds them hard";

  int lastPrice = -1, lastSum = -1;
  for (int n = 0; n <= 5; ++n) {
    std::ifstream file(std::filesystem::path(STICKDRIVE_CONTENT_DIR) / "resources" / "Playerviplock" /
                       ("playerviplock" + std::to_string(n) + ".json"));
    const nlohmann::json model = nlohmann::json::parse(file);
    for (const nlohmann::json& c : model["components"])
      if (c["type"] == "StateCharacter") {
        const int sum = c["speed"].get<int>() + c["suspention"].get<int>() + c["damage"].get<int>();
        EXPECT_GT(c["price"].get<int>(), lastPrice) << n;
        EXPECT_GT(sum, lastSum) << "vehicle " << n << " rates no better than the one before it";
        lastPrice = c["price"];
        lastSum = sum;
      }
  }
}

}  // namespace
