// The survival match controller in the real first level: the level start, pause and continue with
// their host reports, the buttons that leave the level, the click rule, and random draws that land
// on a level that is not there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "foundation/player_prefs.hpp"
#include "match/panel_set.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/fx/camera_follow.hpp"
#include "tests/support/content_folder.hpp"
#include "tests/vehicles/survival_content.hpp"

using namespace survivaltest;
using Strings = std::vector<std::string>;

namespace {

// Counts log entries that equal this text exactly, so other sounds do not matter. The tests that
// check the number call clearEvents() first, which keeps the level start out of the count.
int clicks(const GameHarness& h) {
  int n = 0;
  for (const std::string& s : h.sounds()) n += s == "oneshot SoundControler/adSource button";
  return n;
}

bool isSurvivalLevel(const std::string& name) {
  // The length check keeps a bare "lv" away from std::stoi, which throws when there is no number
  // to read.
  if (name.rfind("lv", 0) != 0 || name.size() < 3) return false;
  const int n = std::stoi(name.substr(2));
  // std::stoi stops at the first character that is not a digit, so "lv12x" gives 12 and "lv07"
  // gives 7. Building the name again and comparing rejects both.
  return n >= 1 && n <= 30 && name == "lv" + std::to_string(n);
}

TEST(SurvivalMatch, TheLevelStartsWithItsPanelsHiddenTheScoreShownAndTheChosenVehicle) {
  GameHarness h;
  // Stored before the level starts, because the label is checked straight after the start.
  h.run("pref set-int 分数 12");
  startLevel(h, 3);
  EXPECT_EQ(h.value("print text HUD/ScoreBox/lbScore"), "12");
  EXPECT_FALSE(h.active("HUD/PanelWin"));
  EXPECT_FALSE(h.active("HUD/PanelPause"));
  engine::GameObject* car = h.engine().findByPath("player3");
  ASSERT_NE(car, nullptr) << "Player/player3 for garage vehicle 3";
  EXPECT_EQ(h.value("print field GameControler InitCar")["path"], "player3");
  auto* follow = h.engine().findByPath("Main Camera")->getComponent<engine::CameraFollow>();
  EXPECT_TRUE(follow->follows(engine::ObjectRef(car)));
  EXPECT_EQ(engine::AudioListener::pause(), false);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST(SurvivalMatch, TheLevelStartAppliesTheSoundSwitch) {
  GameHarness h;
  // The value 1 means sound off. A later test shows that 0 and 2 both leave the clicks on.
  h.run("pref set-int 音乐 1");
  startLevel(h);
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
}

TEST(SurvivalMatch, PauseFreezesAndContinueResumesWithTheirReportsInOrder) {
  GameHarness h;
  startLevel(h);
  // The key is never released. The vehicle is already under way when the pause comes, so standing
  // still means something, and it drives on after continue without new input.
  h.run("key down left\nframes 30");
  h.clearEvents();
  h.run("click HUD/btnPause");
  EXPECT_EQ(h.timeScale(), 0);
  EXPECT_TRUE(h.active("Canvas/PanePause"));
  EXPECT_EQ(h.value("print field GameControler PanelPause")["path"], "Canvas/PanePause");
  const float x = vehicleIn(h)->gameObject().position().x;
  h.run("frames 30");
  // Compared exactly, without a tolerance: even the smallest physics step during the pause would
  // fail.
  EXPECT_EQ(vehicleIn(h)->gameObject().position().x, x) << "nothing moves while paused";
  h.run("click Canvas/PanePause/panelimg/btnPlay");
  EXPECT_EQ(h.timeScale(), 1);
  EXPECT_FALSE(h.active("Canvas/PanePause"));
  EXPECT_EQ(h.hostMessages(), (Strings{"ClickBtnPause", "ClickbtnContinueGame"}));
  EXPECT_EQ(clicks(h), 2);
  h.run("frames 10");
  EXPECT_GT(vehicleIn(h)->gameObject().position().x, x);
}

class LeavingButton : public ::testing::Test {
 protected:
  void SetUp() override {
    // The buttons draw their level at random, so the whole range has to be there. Otherwise a test
    // would fail whenever the draw hit a gap.
    content.withAllLevels();
    h = gameOn(content);
    startLevel(*h);
    h->run("frames 5");
  }
  SurvivalContent content;
  std::unique_ptr<GameHarness> h;
};

TEST_F(LeavingButton, RetryFromTheFailPanelHidesItShowsTheLoadingCoverAndLoadsALevel) {
  // The fail panel does not come with the contact itself; 61 frames, just over a second, cover the
  // delay.
  h->run("contact player0/driver/head Ground\nframes 61");
  ASSERT_TRUE(h->active("Canvas/PanelOver"));
  h->clearEvents();
  h->run("call GameControler btnTryGame");
  // Checked before the next frame: the panel, the cover and the time scale change within the call,
  // while the new scene is looked at after one more frame.
  EXPECT_FALSE(h->active("Canvas/PanelOver"));
  EXPECT_TRUE(h->active("HUD/PanelLoading"));
  EXPECT_EQ(h->timeScale(), 1);
  h->run("frames 1");
  EXPECT_TRUE(isSurvivalLevel(h->scene())) << h->scene();
  EXPECT_EQ(h->hostMessages(), Strings{"ClickbtnTryGame"});
  EXPECT_EQ(clicks(*h), 1);
}

TEST_F(LeavingButton, RetryFromThePausePanel) {
  h->run("click HUD/btnPause");
  h->clearEvents();
  // A click needs no "frames" command after it: the new scene is already there when the script
  // ends. The tests that use "call" run a frame themselves.
  h->run("click Canvas/PanePause/panelimg/btnTry");
  EXPECT_TRUE(isSurvivalLevel(h->scene()));
  EXPECT_EQ(h->timeScale(), 1);
  EXPECT_FALSE(h->active("Canvas/PanePause")) << "the kept pause panel does not cover the next level";
  EXPECT_EQ(h->hostMessages(), Strings{"ClickbtnTryGame"});
}

TEST_F(LeavingButton, MenuFromThePausePanelLeavesEveryPanelHidden) {
  h->run("click HUD/btnPause");
  h->clearEvents();
  h->run("click Canvas/PanePause/panelimg/btnHome");
  EXPECT_EQ(h->scene(), "menu");
  EXPECT_EQ(h->timeScale(), 1);
  // The two panels that were not opened here are checked too, since the panel set outlives the
  // level.
  for (const char* panel : {"Canvas/PanePause", "Canvas/PanelOver", "Canvas/PanelWin"}) EXPECT_FALSE(h->active(panel));
  EXPECT_EQ(h->hostMessages(), Strings{"ClickbtnMenu"});
}

TEST_F(LeavingButton, RefreshLoadsALevelAndHidesNoPanel) {
  h->run("click HUD/btnPause");
  h->clearEvents();
  h->run("call GameControler btnRefrestGame");
  EXPECT_TRUE(h->active("Canvas/PanePause")) << "refresh hides no panel";
  // Time runs again although the pause panel is still up, so the visible panel says nothing about
  // the time scale here.
  EXPECT_EQ(h->timeScale(), 1);
  h->run("frames 1");
  EXPECT_TRUE(isSurvivalLevel(h->scene()));
  EXPECT_EQ(h->hostMessages(), Strings{"ClickBtnRefrestGame"});
}

TEST_F(LeavingButton, TheDrawsCoverTheThirtyLevelsAndMayRepeat) {
  std::set<std::string> seen;
  // The fixture starts in lv1, so a first draw of lv1 already counts as a repeat.
  std::string previous = "lv1";
  bool repeated = false;
  for (int i = 0; i < 150; ++i) {
    h->run("call GameControler btnNextGame\nframes 2");
    const std::string now = h->scene();
    ASSERT_TRUE(isSurvivalLevel(now)) << now;
    // Has to come before previous is overwritten, or each draw would be compared with itself.
    repeated = repeated || now == previous;
    previous = now;
    seen.insert(now);
  }
  // With even draws, 150 of them leave about 0.2 of the 30 levels unseen on average and give about
  // five direct repeats. Asking for more than 25 leaves room for chance.
  EXPECT_GT(seen.size(), 25u);
  EXPECT_TRUE(repeated) << "the draw does not avoid the level being played";
}

TEST_F(LeavingButton, MoreGamesOnlyClicksAndTheHideHandlersDoNothing) {
  h->clearEvents();
  h->run(
      "call GameControler btnMoreGame\ncall GameControler HideOtherPanelWin\ncall GameControler HideOtherPanelFail\n"
      "call GameControler HideOtherPanelPause\nframes 1");
  // The one click belongs to btnMoreGame; the three hide handlers make no sound.
  EXPECT_EQ(clicks(*h), 1);
  EXPECT_TRUE(h->hostMessages().empty());
  EXPECT_EQ(h->scene(), "lv1");
  EXPECT_EQ(h->timeScale(), 1);
}

TEST_F(LeavingButton, TheSurvivalButtonsLeaveTheDriverFlagAsItIs) {
  // Set on the static directly, without a crash, and read back through its content name. It starts
  // as true because a button that reset it would then show up as false.
  ProcessStatics::driverDied = true;
  h->run("call GameControler btnTryGame\nframes 2");
  EXPECT_TRUE(h->value("print static headhuman.isPlayerDie").get<bool>());
  h->run("call GameControler btnMenu\nframes 1");
  EXPECT_TRUE(h->value("print static headhuman.isPlayerDie").get<bool>());
}

TEST(SurvivalMatch, WithSoundSwitchedOffNoButtonClicks) {
  SurvivalContent content;
  content.withAllLevels();
  for (const char* stored : {"1", "0", "2"}) {
    auto h = gameOn(content);
    h->run(std::string("pref set-int 音乐 ") + stored);
    startLevel(*h);
    h->clearEvents();
    // Four presses, hence four clicks with sound on. Refresh comes last because it leaves the
    // level.
    h->run(
        "click HUD/btnPause\nclick Canvas/PanePause/panelimg/btnPlay\ncall GameControler btnMoreGame\n"
        "call GameControler btnRefrestGame\nframes 1");
    EXPECT_EQ(clicks(*h), std::string(stored) == "1" ? 0 : 4) << "音乐 = " << stored;
  }
}

TEST(SurvivalMatch, ALevelThatDoesNotExistYetLeavesTheGameWhereItIs) {
  // A content folder holding lv1 alone: a draw that lands on a missing level is reported and
  // changes nothing.
  ContentFolder content{"lv1-only"};
  content.copyFromGame("");
  // With lv1 left alone, 29 of the 30 possible draws miss. std::filesystem::remove() returns false
  // for a file that is not there, so the loop needs no check.
  for (int n = 2; n <= 30; ++n) std::filesystem::remove(content / "scenes" / ("lv" + std::to_string(n) + ".json"));
  GameHarness::Settings settings;
  settings.contentDir = content.root();
  GameHarness h(settings);
  bool missed = false;
  for (int attempt = 0; attempt < 20 && !missed; ++attempt) {
    startLevel(h);
    h.run("contact player0 Flag\nframes 61");
    ASSERT_EQ(h.timeScale(), 0);
    ASSERT_TRUE(h.active("Canvas/PanelWin"));
    h.clearEvents();
    // The scene name cannot tell a miss from a hit, because drawing lv1 while in lv1 leaves it the
    // same. The load counter can.
    const auto loads = h.engine().sceneLoadCount();
    h.run("call GameControler btnNextGame\nframes 1");
    if (h.engine().sceneLoadCount() != loads) continue;  // it drew a level that is there
    // The text stops after "lv" because the number drawn is not known.
    missed = logged(h, "GameControler.btnNextGame: the scene \"lv");
    EXPECT_TRUE(missed) << "a draw that loads nothing says why";
    EXPECT_EQ(h.timeScale(), 0) << "still frozen on the win panel";
    EXPECT_TRUE(h.active("Canvas/PanelWin"));
    EXPECT_FALSE(h.active("HUD/PanelLoading"));
    // No report and no click either: a failed draw must be noticed before the button does any of
    // its usual work.
    EXPECT_TRUE(h.hostMessages().empty());
    EXPECT_EQ(clicks(h), 0);
  }
  EXPECT_TRUE(missed) << "some draw landed on a level that is not there";
}

TEST(SurvivalMatch, RegistersEveryFieldAndButton) {
  GameHarness h;
  startLevel(h);
  for (const char* field : {"lbScoreMenu", "lbScoreWinGame", "Score", "PanelgameWin", "PanelPause", "PanelLoading",
                            "panelOver", "mainCamera", "posPlayer", "InitCar"})
    EXPECT_FALSE(h.value(std::string("print field GameControler ") + field).is_null()) << field;
  // Nothing is stored in this test, so the score label shows zero.
  EXPECT_EQ(h.value("print field GameControler lbScoreMenu"), "0");
  EXPECT_EQ(h.value("print field GameControler posPlayer")["path"], "SpawnPoint");
  const engine::ComponentType* type = engine::ComponentRegistry::global().find("GameControler");
  ASSERT_NE(type, nullptr);
  // These are the names content and the "call" command use, so renaming a registered method breaks
  // them even if the C++ still compiles.
  for (const char* method : {"btnPause", "btnContinueGame", "btnTryGame", "btnRefrestGame", "btnNextGame", "btnMenu",
                             "btnMoreGame", "HideOtherPanelWin", "HideOtherPanelFail", "HideOtherPanelPause"})
    EXPECT_NE(type->method(method), nullptr) << method;
}

}  // namespace
