// The player's own levels play like shipped ones: a level of each mode made from nothing, saved,
// found again after a restart, driven to its win by the autopilot, with a record and a ghost of its
// own; the shipped levels' records, the coins and the scores stay as they were. The autopilot's test
// drive from the editor says whether and how fast it finished, with which vehicle.
#include "editor/workshop.hpp"
#include "foundation/own_level_play.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/process_statics.hpp"
#include "foundation/run_records.hpp"
#include "tests/replay/replay_support.hpp"

using namespace replaytest;
using levelgen::LevelMode;

namespace {

struct ModeCase {
  const char* name;
  LevelMode mode;
  const char* scene;  // the name the first level of the mode gets
};

// A level a player would make in a few minutes: a run-up, a few hills, a ramp, the mode's things.
void build(editor::Workshop& w, LevelMode mode) {
  w.openNew(mode);
  editor::LevelDraft& d = w.draft();
  d.setTitle("朋友的路");
  d.setLength(160);
  auto hills = levelgen::newFeature(levelgen::FeatureType::Hills);
  hills.height = 0.8;
  d.setFeature(1, hills);
  d.insertFeature(2, levelgen::newFeature(levelgen::FeatureType::Flat));
  auto bump = levelgen::newFeature(levelgen::FeatureType::Freehand);
  bump.points = {{3, 0.4}, {6, 0.6}, {9, 0.2}, {12, 0}};
  d.insertFeature(3, bump);
  if (mode == LevelMode::Survival) {
    d.addObstacle(levelgen::newObstacle(levelgen::ObstacleType::Stone, 35));
  } else {
    d.addArenaItem(levelgen::newArenaItem(levelgen::ArenaItemType::Stickmen, 45));
    auto coins = levelgen::newArenaItem(levelgen::ArenaItemType::Coins, 25);
    coins.count = 6;
    d.addArenaItem(coins);
  }
  d.setFlag(120);
  ASSERT_TRUE(d.problems().empty()) << d.problems().front().message;
}

class OwnLevels : public ::testing::TestWithParam<ModeCase> {};

TEST_P(OwnLevels, AreMadeSavedFoundAgainAndWonWithRecordsAndGhostsOfTheirOwn) {
  const ModeCase& c = GetParam();
  auto h = recordingGame();
  engine::PrefStore* store = &h->runtime().prefs();
  store->setInt(PrefKeys::Coins, 1000);
  store->setInt(PrefKeys::Score, 7);
  store->setInt(PrefKeys::ScoreKill, 40);
  store->setFloat("stickdrive.best.lv1", 55.5f);
  store->setFloat("stickdrive.best.map1", 90);
  {
    editor::Workshop* w = editor::Workshop::of(h->engine());
    ASSERT_NE(w, nullptr);
    build(*w, c.mode);
    ASSERT_EQ(w->draft().level().name, c.scene);
    ASSERT_TRUE(w->save());
  }
  h->restart();
  store = &h->runtime().prefs();
  RunReplays::install(h->runtime(), kVersion);
  editor::Workshop& w = *editor::Workshop::of(h->engine());
  const auto list = w.levels().list();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].scene, c.scene);
  EXPECT_EQ(list[0].title, "朋友的路");
  EXPECT_EQ(list[0].mode, c.mode);

  ProcessStatics::survivalVehicle = 1;
  ProcessStatics::arenaVehicle = 1;
  ASSERT_TRUE(w.play(c.scene, OwnLevelPlay::kListScene));
  h->run("frames 1");
  ASSERT_EQ(h->scene(), c.scene);
  useAutopilot(*h, true);
  auto run = untilRecorded(*h, 80);
  ASSERT_TRUE(run) << "the run ended";
  EXPECT_EQ(run->outcome, "win");
  EXPECT_EQ(run->scene, c.scene);
  const auto best = RunRecords::best(c.scene);
  ASSERT_TRUE(best) << "the level keeps a record of its own";
  EXPECT_FALSE(RunRecords::recordReplay(c.scene).empty());
  if (c.mode != LevelMode::Survival) {
    EXPECT_GT(std::stoi(h->value("print text HUD/CoinBox/lbCoins").get<std::string>()), 1000)
        << "coins picked up count on screen during the run";
  }

  // Leaving it: the level pays nothing and counts no score; the shipped levels' records are as they were.
  useAutopilot(*h, false);
  h->engine().setTimeScale(1);
  h->run("load menu\nframes 2");
  EXPECT_EQ(store->getInt(PrefKeys::Coins), 1000);
  EXPECT_EQ(store->getInt(PrefKeys::Score), 7);
  EXPECT_EQ(store->getInt(PrefKeys::ScoreKill), 40);
  EXPECT_FLOAT_EQ(*RunRecords::best("lv1"), 55.5f);
  EXPECT_FLOAT_EQ(*RunRecords::best("map1"), 90);

  // Played again, its record run drives beside the player as a ghost.
  ASSERT_TRUE(w.play(c.scene, OwnLevelPlay::kListScene));
  h->run("frames 2");
  EXPECT_NE(h->engine().findByPath("Ghost"), nullptr) << "the level's ghost";

  // The run replays exactly in another game that has the level (one game at a time: the process-wide
  // services are the first game's while it lives).
  ScratchFolder other("other");
  std::filesystem::create_directories(other / "data");
  std::filesystem::copy(h->dataDir() / editor::kMyLevelsFolder, other / "data" / editor::kMyLevelsFolder);
  h.reset();
  const auto result = playInFreshGame(*run, kVersion, {}, other / "data");
  EXPECT_TRUE(result.matched) << result.summary();
}

INSTANTIATE_TEST_SUITE_P(Modes, OwnLevels,
                         ::testing::Values(ModeCase{"Survival", LevelMode::Survival, "mylv1"},
                                           ModeCase{"Killer", LevelMode::Killer, "mymap1"},
                                           ModeCase{"Bonus", LevelMode::Bonus, "myrace1"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OwnLevelTrial, TheAutopilotSaysWhetherAndHowFastItFinishedAndWithWhichVehicle) {
  auto h = recordingGame();
  editor::Workshop& w = *editor::Workshop::of(h->engine());
  ASSERT_TRUE(w.hasPilot());
  build(w, LevelMode::Survival);
  w.setVehicle(2);
  ASSERT_TRUE(w.testDrive(true));
  for (int i = 0; i < 90 * 60 && !w.lastTrial(); ++i) h->run("frames 1");
  ASSERT_TRUE(w.lastTrial()) << "the trial ended";
  const editor::TrialResult& r = *w.lastTrial();
  EXPECT_EQ(r.scene, "mylv1");
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.vehicle, 2);
  EXPECT_GT(r.seconds, 5);
  EXPECT_LT(r.seconds, 60);
  EXPECT_NE(r.text().find("自动驾驶 到达终点"), std::string::npos) << r.text();
  EXPECT_NE(r.text().find("(车辆 2)"), std::string::npos) << r.text();
  EXPECT_FALSE(autopilot::AutopilotSystem::of(h->engine()).enabled()) << "it lets go once it has said so";

  // A level it cannot finish: a wall of a climb it cannot take in time.
  auto wall = levelgen::newFeature(levelgen::FeatureType::Gap);
  wall.width = 30;
  wall.depth = 20;
  w.draft().insertFeature(4, wall);
  w.draft().setLength(200);
  w.draft().setFlag(150);
  ASSERT_TRUE(w.draft().problems().empty()) << w.draft().problems().front().message;
  ASSERT_TRUE(w.testDrive(true));
  const auto first = *w.lastTrial();
  for (int i = 0; i < 120 * 60; ++i) {
    h->run("frames 1");
    if (w.lastTrial()->seconds != first.seconds || w.lastTrial()->finished != first.finished) break;
  }
  EXPECT_FALSE(w.lastTrial()->finished) << w.lastTrial()->text();
  EXPECT_NE(w.lastTrial()->text().find("没能到达终点"), std::string::npos);
}

}  // namespace
