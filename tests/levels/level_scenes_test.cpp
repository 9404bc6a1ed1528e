// The thirty survival levels as committed: each scene is exactly what its description gives, and each
// is a whole survival level the game can run.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "levelgen/scene_builder.hpp"
#include "match/survival_match.hpp"
#include "menus/garage.hpp"
#include "platform/physics/colliders.hpp"
#include "targets/driver_head.hpp"
#include "tests/support/game_harness.hpp"
#include "vehicles/survival_vehicle.hpp"

namespace fs = std::filesystem;

namespace {

// Set by the build. It points at the game's real content, so these tests judge the committed files
// and must only read them.
const fs::path kContent = STICKDRIVE_CONTENT_DIR;

// The parameter is the level's number, counted from 1, and name() turns it into the name shared by
// description and scene: 7 gives "lv7".
class EveryLevel : public ::testing::TestWithParam<int> {
 protected:
  std::string name() const { return "lv" + std::to_string(GetParam()); }
};

// Names each test after its level, so a failure reads lv7 and not an index that starts from zero.
std::string levelName(const ::testing::TestParamInfo<int>& info) {
  return "lv" + std::to_string(info.param);
}

TEST_P(EveryLevel, SceneIsWhatItsDescriptionGives) {
  // Builds the scene in memory only. The committed file is left alone, and bringing it up to date
  // is the levelgen program's work.
  auto made = levelgen::generateLevel(kContent, name());
  ASSERT_TRUE(made.ok()) << made.error();
  std::ifstream in(kContent / "scenes" / (name() + ".json"));
  ASSERT_TRUE(in) << "no scene for " << name() << ": run stickdrive-levelgen";
  // With false as the last argument the parser does not throw but gives back a discarded value,
  // which the next line turns into a readable failure.
  const auto committed = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(committed.is_discarded()) << name() << ".json is not valid JSON";
  const auto differences = levelgen::sceneDifferences(made->scene, committed);
  // Gathers the differences into one message, so that a stale scene fails once with the full list.
  std::string listed;
  for (const auto& d : differences) listed += "\n  " + d;
  EXPECT_TRUE(differences.empty()) << "scenes/" << name() << ".json disagrees with levels/" << name()
                                   << ".json (run stickdrive-levelgen):" << listed;
}

TEST_P(EveryLevel, RunsAsASurvivalLevel) {
  GameHarness h;
  // Both values outlast a single harness, and all the levels run in one process. They are reset
  // before loading so that a level does not start with the state an earlier one left.
  ProcessStatics::survivalVehicle = 0;
  ProcessStatics::driverDied = false;
  h.run("load " + name() + "\nframes 60");
  auto* controller = h.engine().findFirst<SurvivalMatch>();
  ASSERT_NE(controller, nullptr);
  // Goes through the addresses of the four references, so an unset one is reported without
  // stopping the check of the others.
  for (const auto* ref :
       {&controller->winPanel, &controller->pausePanel, &controller->loadingPanel, &controller->failPanel})
    EXPECT_TRUE(static_cast<bool>(*ref)) << "a panel of the controller is not set";
  // ASSERT, because spawnPoint is dereferenced just below.
  ASSERT_TRUE(controller->scoreLabel && controller->winScoreLabel && controller->mainCamera && controller->spawnPoint);
  SurvivalVehicle* vehicle = h.engine().findFirst<SurvivalVehicle>();
  ASSERT_NE(vehicle, nullptr) << "the vehicle was brought in";
  // A second after the spawn the vehicle stands on the road: the ground is solid from above.
  const engine::Vec3 spawn = controller->spawnPoint->position();
  // A road that let the vehicle through would leave it far below the spawn after these 60 frames,
  // and a spawn inside the ground or high above it would also show here.
  EXPECT_NEAR(vehicle->gameObject().position().y, spawn.y, 0.5f);
  EXPECT_NEAR(vehicle->gameObject().rotation(), 0, 3);

  const auto flags = h.engine().findWithTag("flag");
  ASSERT_EQ(flags.size(), 1u) << "one finish flag: a second would count a second win";
  auto* trigger = flags[0]->getComponent<engine::BoxCollider2D>();
  ASSERT_NE(trigger, nullptr);
  // A solid collider would stop the vehicle at the flag instead of letting it pass through.
  EXPECT_TRUE(trigger->isTrigger());
  EXPECT_GT(flags[0]->position().x, spawn.x + 40);
  engine::GameObject* ground = h.engine().findByPath("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->tag(), "ground");
  auto* chain = ground->getComponent<engine::EdgeCollider2D>();
  ASSERT_NE(chain, nullptr);
  ASSERT_GE(chain->points().size(), 2u);
  // Terrain lists its surface from left to right, so the scene must hold the points in reverse. An
  // edge chain is solid from one side only, and in the other order vehicles would fall through the
  // road.
  EXPECT_GT(chain->points().front().x, chain->points().back().x) << "laid right to left, solid side up";
  EXPECT_NE(h.engine().findByPath("EventSystem"), nullptr);
  EXPECT_NE(h.engine().findByPath("HUD/btnPause"), nullptr);
  EXPECT_NE(h.engine().findByPath("HUD/gas"), nullptr);
  EXPECT_NE(h.engine().findByPath("HUD/brake"), nullptr);
}

// Range leaves out its upper end, hence the + 1: with 30 levels it runs from 1 to 30.
INSTANTIATE_TEST_SUITE_P(Survival, EveryLevel, ::testing::Range(1, SurvivalMatch::kLevelCount + 1), levelName);

TEST(Levels, EveryDescriptionIsALevelTheGameDraws) {
  const auto files = levelgen::levelFiles(kContent);
  ASSERT_EQ(files.size(), static_cast<std::size_t>(SurvivalMatch::kLevelCount));
  // The list must be in order of number. Sorted as plain text, lv10 would come before lv2.
  for (int n = 1; n <= SurvivalMatch::kLevelCount; ++n)
    EXPECT_EQ(files[static_cast<std::size_t>(n - 1)].filename(), "lv" + std::to_string(n) + ".json");
}

TEST(Levels, EachHasACharacterOfItsOwn) {
  // Not the same road with another seed: every level has its own title, sky and run of features.
  std::set<std::string> titles, skies, roads;
  for (const auto& file : levelgen::levelFiles(kContent)) {
    auto level = levelgen::loadLevel(file);
    ASSERT_TRUE(level.ok()) << level.error();
    std::string road;
    // Only the kinds and their order count, as in "flat hills gap ". Two levels with the same run
    // but other lengths or heights are still taken as repeats.
    for (const auto& f : level->features) road += std::string(levelgen::featureName(f.type)) + " ";
    EXPECT_TRUE(titles.insert(level->title).second) << file << " repeats a title";
    // Top and bottom are joined into one key, so levels may share one of the two colours but not
    // both.
    EXPECT_TRUE(skies.insert(level->theme.skyTop + level->theme.skyBottom).second) << file << " repeats a sky";
    EXPECT_TRUE(roads.insert(road).second) << file << " repeats another level's run of features: " << road;
  }
}

TEST(Levels, GrowLongerAndHarderTowardsTheEnd) {
  // Harder: the last ten ask for more of the road than the first ten, and use more kinds of it.
  auto measure = [](int from, int to, double& length, double& kinds) {
    // Results go out through references because ASSERT inside the lambda needs it to return void.
    length = kinds = 0;
    for (int n = from; n <= to; ++n) {
      auto level = levelgen::loadLevel(kContent / "levels" / ("lv" + std::to_string(n) + ".json"));
      ASSERT_TRUE(level.ok()) << level.error();
      std::set<levelgen::FeatureType> types;
      for (const auto& f : level->features) types.insert(f.type);
      // Adds up the distance to the flag, which is the road a player has to drive, and not the
      // full "length" that goes on to the far wall.
      length += level->flag;
      kinds += static_cast<double>(types.size());
    }
  };
  double firstLength = 0, firstKinds = 0, lastLength = 0, lastKinds = 0;
  measure(1, 10, firstLength, firstKinds);
  measure(21, 30, lastLength, lastKinds);
  // Both sums cover ten levels, so comparing them compares the averages: the last ten must be more
  // than 30% longer.
  EXPECT_GT(lastLength, firstLength * 1.3);
  EXPECT_GT(lastKinds, firstKinds);
}

}  // namespace
