// Records and ghosts, played through: the win panel shows the run's time, the record and "新纪录!"
// when it was beaten; a faster run replaces the record and a slower one does not; the record and its
// replay survive a restart; the record run drives again as a see-through ghost that the pause panel's
// switch hides, and that never changes the live run.
#include <cstdlib>
#include <filesystem>

#include "foundation/run_records.hpp"
#include "match/survival_run_hud.hpp"
#include "platform/core/statics.hpp"
#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/shape_renderer.hpp"
#include "platform/replay/ghost.hpp"
#include "tests/replay/replay_support.hpp"

using namespace replaytest;
namespace fs = std::filesystem;

namespace {

// A run of lv1 from a fresh load (the time scale back at 1, as the panel buttons leave it).
std::shared_ptr<const engine::replay::Replay> winLv1(GameHarness& h, const std::string& before = "") {
  h.engine().setTimeScale(1);
  h.run("load lv1");
  if (!before.empty()) h.run(before);
  useAutopilot(h, true);
  auto run = untilRecorded(h);
  useAutopilot(h, false);
  return run;
}

std::string text(GameHarness& h, const std::string& path) {
  return h.value("print text Canvas/PanelWin/panelimg/" + path).get<std::string>();
}
bool shown(GameHarness& h, const std::string& path) {
  return h.value("print active Canvas/PanelWin/panelimg/" + path).get<bool>();
}

void screenshotIfAsked(GameHarness& h, const char* name) {
  if (const char* dir = std::getenv("STICKDRIVE_SCREENSHOT_DIR")) h.run(std::string("screenshot ") + dir + "/" + name);
}

// The HUD's clock stops at the flag with the time the win panel then shows (there to two decimals).
TEST(Records, TheHudClockStopsAtTheFlagWithTheWinPanelsTime) {
  auto h = recordingGame();
  auto run = winLv1(*h);
  ASSERT_TRUE(run && run->outcome == "win");
  const auto best = RunRecords::best("lv1");
  ASSERT_TRUE(best);
  const auto* hud = h->engine().findFirst<SurvivalRunHud>();
  ASSERT_NE(hud, nullptr);
  EXPECT_NEAR(hud->seconds(), *best, 0.006);
  EXPECT_EQ(h->value("print text HUD/RunBox/lbTime").get<std::string>(), SurvivalRunHud::formatSeconds(*best));
}

TEST(Records, TheWinPanelShowsTheTimeTheRecordAndANewRecord) {
  auto h = recordingGame();
  auto first = winLv1(*h);
  ASSERT_TRUE(first && first->outcome == "win");
  const auto best = RunRecords::best("lv1");
  ASSERT_TRUE(best);
  EXPECT_NEAR(*best, first->gameSeconds - 1, 0.02) << "the time stops when the flag is reached";
  const std::string time = RunRecords::formatValue(RunRecords::Measure::Time, *best);
  EXPECT_EQ(text(*h, "lbRunTime"), "用时 " + time);
  EXPECT_EQ(text(*h, "lbBest"), "最佳 " + time);
  EXPECT_TRUE(shown(*h, "lbNewRecord")) << "the first win is a record";
  EXPECT_EQ(h->value("print text Canvas/PanelWin/panelimg/lbNewRecord").get<std::string>(), "新纪录!");
  EXPECT_TRUE(shown(*h, "btnReplay"));
  EXPECT_EQ(RunRecords::recordReplay("lv1"), first->fileName);
  h->run("wait 0.5");  // the panel's pop-in, in real time while the level is frozen
  EXPECT_TRUE(h->value("print active Canvas/PanelWin").get<bool>());
  screenshotIfAsked(*h, "win_new_record.png");

  // Slower: the brake held for two seconds at the start.
  auto slower = winLv1(*h, "key down right\nwait 2\nkey up right");
  ASSERT_TRUE(slower && slower->outcome == "win");
  EXPECT_GT(slower->gameSeconds, first->gameSeconds);
  EXPECT_FALSE(shown(*h, "lbNewRecord"));
  EXPECT_EQ(text(*h, "lbBest"), "最佳 " + time) << "a slower run keeps the record";
  EXPECT_NE(text(*h, "lbRunTime"), "用时 " + time);
  EXPECT_EQ(RunRecords::recordReplay("lv1"), first->fileName);

  // Faster than a record of 99 s (the store says so): replaced.
  h->run("pref set-float stickdrive.best.lv1 99");
  auto faster = winLv1(*h);
  ASSERT_TRUE(faster);
  EXPECT_TRUE(shown(*h, "lbNewRecord"));
  EXPECT_EQ(RunRecords::recordReplay("lv1"), faster->fileName);
  EXPECT_NEAR(*RunRecords::best("lv1"), *best, 0.02);

  // After a restart the record and its replay are still there, and the old runs are gone only
  // beyond the newest twenty.
  h->restart();
  EXPECT_NEAR(*RunRecords::best("lv1"), *best, 0.02);
  EXPECT_TRUE(fs::exists(h->dataDir() / "replays" / RunRecords::recordReplay("lv1")));
  EXPECT_EQ(RunRecords::bestText("lv1"), "最佳 " + time);
  EXPECT_EQ(RunRecords::bestText("lv2"), "") << "no record before the first win";
  EXPECT_FALSE(h->value("print pref-int 分数").is_null());
}

TEST(Records, RecordKeysAreOursAndMapsCountTheirKillScore) {
  EXPECT_TRUE(RunRecords::isOwnKey("stickdrive.best.lv1"));
  EXPECT_FALSE(RunRecords::isOwnKey("分数"));
  EXPECT_FALSE(RunRecords::isOwnKey("Scorekill"));
  EXPECT_EQ(RunRecords::measureOf("lv30"), RunRecords::Measure::Time);
  EXPECT_EQ(RunRecords::measureOf("race7"), RunRecords::Measure::Time);
  EXPECT_EQ(RunRecords::measureOf("map2"), RunRecords::Measure::KillScore);
  EXPECT_EQ(RunRecords::measureOf("menu"), RunRecords::Measure::None);
  EXPECT_EQ(RunRecords::measureOf("lv"), RunRecords::Measure::None);

  GameHarness h;
  auto first = RunRecords::settleWin("map2", 80, "a.sdreplay");
  EXPECT_TRUE(first.newRecord);
  auto lower = RunRecords::settleWin("map2", 60, "b.sdreplay");
  EXPECT_FALSE(lower.newRecord) << "a kill score is a record when it is higher";
  EXPECT_EQ(lower.best, 80);
  auto same = RunRecords::settleWin("map2", 80, "c.sdreplay");
  EXPECT_FALSE(same.newRecord) << "equal does not beat";
  auto higher = RunRecords::settleWin("map2", 81, "d.sdreplay");
  EXPECT_TRUE(higher.newRecord);
  EXPECT_EQ(RunRecords::recordReplay("map2"), "d.sdreplay");
  EXPECT_EQ(RunRecords::bestText("map2"), "最佳 81");
  EXPECT_TRUE(RunRecords::isRecordReplay("d.sdreplay"));
  EXPECT_FALSE(RunRecords::isRecordReplay("a.sdreplay"));
  // A stored record that is not a number of seconds is no record.
  h.run("pref set-string stickdrive.best.lv5 fast");
  EXPECT_FALSE(RunRecords::best("lv5"));
}

// A level won once is on the garage's practice list, and driving it from there brings its record
// run along as the ghost.
TEST(Ghosts, APracticeRunFromTheGarageDrivesWithTheRecordsGhost) {
  auto h = recordingGame();
  auto first = winLv1(*h);
  ASSERT_TRUE(first && first->outcome == "win");
  h->engine().setTimeScale(1);
  h->run("load seleclvehice\nframes 1\nclick GarageUI/btnPractice");
  ASSERT_TRUE(h->active("GarageUI/PanelPractice/Card/Tiles/lv1"));
  h->run("click GarageUI/PanelPractice/Card/Tiles/lv1\nframes 2");
  EXPECT_EQ(h->scene(), "lv1");
  EXPECT_NE(h->engine().findByPath("Ghost"), nullptr) << "the record's ghost drives beside the practice run";
}

TEST(Ghosts, TheRecordRunDrivesBesideTheNextRunAndNeverTouchesIt) {
  auto h = recordingGame();
  auto record = winLv1(*h);
  ASSERT_TRUE(record);
  h->engine().setTimeScale(1);
  h->run("load lv1");
  engine::GameObject* ghost = h->engine().findByPath("Ghost");
  ASSERT_NE(ghost, nullptr) << "the level has its record's ghost";
  // Shapes alone, see-through, untagged: nothing of it can take part in the run.
  std::vector<engine::Rigidbody2D*> bodies;
  ghost->getComponentsInChildren<engine::Rigidbody2D>(bodies, true);
  std::vector<engine::Collider2D*> colliders;
  ghost->getComponentsInChildren<engine::Collider2D>(colliders, true);
  std::vector<engine::ShapeRenderer*> shapes;
  ghost->getComponentsInChildren<engine::ShapeRenderer>(shapes, true);
  EXPECT_TRUE(bodies.empty());
  EXPECT_TRUE(colliders.empty());
  ASSERT_GT(shapes.size(), 10u);
  for (auto* s : shapes) EXPECT_FLOAT_EQ(s->alpha(), 0.4f);
  EXPECT_TRUE(h->value("find Player").empty()) << "no tag of the vehicle's on the ghost";

  const float startX = ghost->position().x;
  h->run("key down right\nwait 0.7\nkey up right");  // the player sets off late: the ghost leads
  useAutopilot(*h, true);
  h->run("wait 0.5");
  screenshotIfAsked(*h, "level_with_ghost.png");
  h->run("wait 1");
  EXPECT_GT(ghost->position().x, startX + 2) << "the ghost drives";

  // The pause panel's switch hides it, and shows it again; the choice is kept.
  h->run("click HUD/btnPause");
  EXPECT_TRUE(h->value("print active Canvas/PanePause/panelimg/btnGhost").get<bool>());
  h->run("click Canvas/PanePause/panelimg/btnGhost");
  EXPECT_FALSE(ghost->activeSelf());
  EXPECT_EQ(h->value("print text Canvas/PanePause/panelimg/btnGhost/Label").get<std::string>(), "幽灵 关");
  EXPECT_EQ(h->value("print pref-int stickdrive.ghost.hidden").get<int>(), 1);
  h->run("click Canvas/PanePause/panelimg/btnGhost");
  EXPECT_TRUE(ghost->activeSelf());
  h->run("click Canvas/PanePause/panelimg/btnPlay");

  auto withGhost = untilRecorded(*h);
  ASSERT_TRUE(withGhost);
  // The same run replayed where there is no ghost at all ends in the same state.
  engine::replay::Replay copy = *withGhost;
  h.reset();
  const auto result = playInFreshGame(copy);
  EXPECT_TRUE(result.matched) << result.summary();
}

TEST(Ghosts, ALevelWithoutARecordHasNoGhostAndNoSwitch) {
  auto h = recordingGame();
  h->run("load lv3\nframes 2");
  EXPECT_EQ(h->engine().findByPath("Ghost"), nullptr);
  h->run("click HUD/btnPause");
  EXPECT_FALSE(h->value("print active Canvas/PanePause/panelimg/btnGhost").get<bool>());
}

}  // namespace

namespace {

TEST(Records, TheLevelSelectShowsEachWonMapsBestKillScore) {
  GameHarness h;
  h.run("pref set-int map2 1\npref set-float stickdrive.best.map2 81\npref set-float stickdrive.best.map1 120");
  h.run("load levelselect\nframes 2");
  EXPECT_EQ(h.value("print text LevelUI/Maps/map2/lbBest").get<std::string>(), "最佳 81");
  EXPECT_EQ(h.value("print text LevelUI/Maps/btnLevel1/lbBest").get<std::string>(), "最佳 120");
  EXPECT_FALSE(h.value("print active LevelUI/Maps/btnLevel1/FreeTag").get<bool>());
  EXPECT_FALSE(h.value("print active LevelUI/Maps/map3/lbBest").get<bool>()) << "no record, no label";
  EXPECT_TRUE(h.value("print active LevelUI/Maps/map3/lbPrice").get<bool>()) << "the price stays";
}

}  // namespace
