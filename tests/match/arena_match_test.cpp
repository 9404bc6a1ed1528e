// The killer and bonus match controller: what a match shows and brings in at the start, the pause in
// every mode, the buttons that leave or replay the match, and the advert that doubles the coin bonus.
#include <gtest/gtest.h>

#include "tests/vehicles/arena_content.hpp"

using namespace arenatest;
using Strings = std::vector<std::string>;

namespace {

// Plays the same start twice: once with a stored score of 7 and 120 coins, once with no
// preferences written, where both labels must fall back to "0". Each pass uses a different vehicle
// index, so a fixed vehicle would fail one of them.
TEST(KillerMatch, StartsWithTheStoredScoreAndCoinsAndTheShopsVehicle) {
  struct Case {
    const char* prefs;
    const char* score;
    const char* coins;
    int vehicle;
  };
  for (const Case& c :
       {Case{"pref set-int Scorekill 7\npref set-int 硬币 120", "7", "120", 3}, Case{"", "0", "0", 5}}) {
    ArenaContent content;
    auto h = survivaltest::gameOn(content);
    // The preferences and the vehicle index are in place before the load, because the match fills
    // its labels and brings in its vehicle while starting. The empty string skips this step.
    if (*c.prefs) h->run(c.prefs);
    ProcessStatics::arenaVehicle = c.vehicle;
    // Two frames are needed: a load takes effect at the end of its frame and the new scene's
    // components start on the next one.
    h->run("load arena\nframes 2");
    EXPECT_EQ(text(*h, "HUD/ScoreBox/lbScore"), c.score);
    EXPECT_EQ(text(*h, "HUD/CoinBox/lbCoins"), c.coins);
    EXPECT_FALSE(h->active("HUD/PanelWin"));
    EXPECT_FALSE(h->active("HUD/PanelPause"));
    // The field must name the chosen vehicle's path, and the next check makes sure an object
    // really exists there.
    EXPECT_EQ(h->value("print field GameControlerKiller InitCar")["path"], vehiclePath(c.vehicle));
    EXPECT_NE(h->engine().findByPath(vehiclePath(c.vehicle)), nullptr);
  }
}

// Index 9 matches no vehicle. The failed path must appear in the log, no vehicle may be created,
// and the arena must remain the current scene.
TEST(KillerMatch, AVehicleTheShopDoesNotHaveIsReportedAndTheMatchStays) {
  ArenaContent content;
  auto h = survivaltest::gameOn(content);
  ProcessStatics::arenaVehicle = 9;
  h->run("load arena\nframes 2");
  EXPECT_TRUE(survivaltest::logged(*h, "PlayerVip/playervip9"));
  EXPECT_EQ(h->engine().findFirst<ArenaVehicle>(), nullptr);
  EXPECT_EQ(h->value("print state")["scene"], "arena");
}

// Pause in each mode: the shared pause panel with the mode's restart, or the scene's own panel.
struct PauseCase {
  const char* name;
  GameMode mode;
  const char* pausePanel;
  const char* restartEvent;  // "" when the scene's own panel has no restart wired by the match
  // A prefix of the scene name, not the whole name. It is unused when restartEvent is empty, since
  // the test returns before reading it.
  const char* restartScene;
};

class KillerPause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(KillerPause, FreezesAndOffersTheModesRestart) {
  const PauseCase& c = GetParam();
  ArenaContent content;
  auto h = startArena(content, c.mode, 0);
  // Set after the match has started, so the killer restart has to read the map number when the
  // button is pressed: 7 leads to "map7".
  ProcessStatics::killerMap = 7;
  h->run("call GameControlerKiller btnPause\nframes 1");
  EXPECT_EQ(h->timeScale(), 0);
  EXPECT_TRUE(h->active(c.pausePanel));
  // The controller's field has to refer to the panel that is actually shown, whether that is the
  // shared one or the scene's own.
  EXPECT_EQ(h->value("print field GameControlerKiller PanelPause")["path"], c.pausePanel);
  EXPECT_EQ(count(h->hostMessages(), "ClickBtnPause"), 1);
  // Pausing must not be reported as a finished match; a sum of 0 rules out both the win and the
  // fail report.
  EXPECT_EQ(count(h->hostMessages(), "ClickGameWin") + count(h->hostMessages(), "ClickGameFail"), 0);
  // Modes with the scene's own panel end here: they are resumed through the handler, and no
  // restart is checked.
  if (std::string(c.restartEvent).empty()) {
    EXPECT_FALSE(h->active("Canvas/PanePause")) << "the shared panel is left alone";
    h->run("call GameControlerKiller btnContinueGame\nframes 1");
    EXPECT_EQ(h->timeScale(), 1);
    EXPECT_FALSE(h->active(c.pausePanel));
    return;
  }
  // Clicking the button instead of calling the handler also proves that the pause wired the right
  // restart action to it.
  h->run("click Canvas/PanePause/panelimg/btnTry\nframes 1");
  EXPECT_EQ(count(h->hostMessages(), std::string("Click") + c.restartEvent), 1);
  // rfind with position 0 can only match at the start of the name, so a result of 0 means "starts
  // with restartScene".
  EXPECT_EQ(h->value("print state")["scene"].get<std::string>().rfind(c.restartScene, 0), 0u);
  EXPECT_EQ(h->timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Match, KillerPause,
    ::testing::Values(PauseCase{"KillerReplaysTheMap", GameMode::Killer, "Canvas/PanePause", "btnTryGame", "map7"},
                      PauseCase{"BonusStartsANewRace", GameMode::Bonus, "Canvas/PanePause", "BtnRefrestGame", "race"},
                      PauseCase{"SurvivalUsesTheScenesOwnPanel", GameMode::Survival, "HUD/PanelPause", "", ""},
                      PauseCase{"NoModeUsesTheScenesOwnPanel", GameMode::None, "HUD/PanelPause", "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(KillerMatch, ContinueResumesAndLeavesTheDeadFlag) {
  ArenaContent content;
  auto h = startArena(content, GameMode::Killer, 0);
  h->run("call GameControlerKiller btnPause\nframes 1");
  // Raised during the pause so that a resume which cleared it would be noticed. Continuing keeps
  // the flag, unlike the buttons that leave the match.
  ProcessStatics::driverDied = true;
  h->run("click Canvas/PanePause/panelimg/btnPlay\nframes 1");
  EXPECT_EQ(h->timeScale(), 1);
  EXPECT_FALSE(h->active("Canvas/PanePause"));
  EXPECT_TRUE(ProcessStatics::driverDied);
  const Strings host = h->hostMessages();
  EXPECT_EQ(count(host, "ClickbtnContinueGame"), 1);
}

// Every button that leaves the match restores the time scale and clears the dead flag; only menu
// shows no loading cover.
struct LeaveCase {
  const char* handler;
  // Kept apart from the handler because the spelling can differ: btnRefrestGame reports
  // "ClickBtnRefrestGame".
  const char* event;
  const char* scenePrefix;
  bool loadingCover;
};

class KillerLeave : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(KillerLeave, RestoresTimeAndClearsTheDeadFlag) {
  const LeaveCase& c = GetParam();
  ArenaContent content;
  auto h = startArena(content, GameMode::Killer, 0);
  ProcessStatics::killerMap = 2;
  // Next is the win panel's button; the others are also the pause panel's.
  const bool fromPause = std::string(c.handler) != "btnNextGame";
  // Either route leaves the game frozen with a panel open, so the checks for time scale 1 and
  // hidden panels have something to undo. The win route touches the flag and lets 61 frames pass
  // for the win to be completed.
  h->run(fromPause ? "call GameControlerKiller btnPause\nframes 1" : "contact playervip0 Flag\nframes 61");
  ProcessStatics::driverDied = true;
  // No frames are requested with the call, so the checks below see what the handler itself did
  // before the next scene takes over.
  h->run(std::string("call GameControlerKiller ") + c.handler);
  EXPECT_EQ(h->timeScale(), 1);
  EXPECT_FALSE(ProcessStatics::driverDied);
  EXPECT_FALSE(h->active("Canvas/PanePause"));
  EXPECT_FALSE(h->active("Canvas/PanelWinGame"));
  EXPECT_EQ(h->active("HUD/PanelLoading"), c.loadingCover);
  EXPECT_EQ(count(h->hostMessages(), std::string("Click") + c.event), 1);
  // Only now is the requested load given time to finish, after which the scene name can be
  // checked.
  h->run("frames 2");
  EXPECT_EQ(h->value("print state")["scene"].get<std::string>().rfind(c.scenePrefix, 0), 0u)
      << h->value("print state")["scene"];
}

INSTANTIATE_TEST_SUITE_P(Match, KillerLeave,
                         ::testing::Values(LeaveCase{"btnTryGame", "btnTryGame", "map2", true},
                                           LeaveCase{"btnRefrestGame", "BtnRefrestGame", "race", true},
                                           LeaveCase{"btnNextGame", "btnNextGame", "levelselect", true},
                                           LeaveCase{"btnMenu", "btnMenu", "menu", false}),
                         [](const auto& p) { return std::string(p.param.handler); });

TEST(KillerMatch, ReplayWithoutAChosenMapReplaysTheSceneItIsIn) {
  ArenaContent content;
  auto h = startArena(content, GameMode::Killer, 0);
  // With 0 the name tried is "map0", which turns up in the log while the arena is still the scene
  // afterwards.
  ProcessStatics::killerMap = 0;  // the map was loaded by name, not from the level select
  h->run("call GameControlerKiller btnTryGame\nframes 2");
  EXPECT_EQ(h->value("print state")["scene"], "arena");
  EXPECT_TRUE(survivaltest::logged(*h, "map0"));
}

TEST(KillerMatch, TheDoubledCoinAdvertPaysTwiceTheBonusAtEachGrant) {
  ArenaContent content;
  auto h = survivaltest::gameOn(content);
  h->run("pref set-int 硬币 500");
  ProcessStatics::arenaVehicle = 0;
  h->run("load arena\nframes 2");
  PanelSet::findOrCreate()->setGameMode(GameMode::Killer);
  // A fixed bonus makes the sums predictable: each grant pays 2 × 130 = 260, so 500 becomes 760
  // and a second grant makes it 1020.
  ArenaMatch::current()->coinBonus = 130;
  h->run("call GameControlerKiller btnX2CoinReward");
  EXPECT_EQ(count(h->hostMessages(), "RewardbtnX2CoinReward"), 1);
  EXPECT_EQ(prefInt(*h, "硬币"), 500) << "nothing until the host grants it";
  // Plays the host's answer to the request. The coins, the label, the notice and the hidden x2
  // button all follow from this grant, not from pressing the button.
  h->run("host RewardbtnX2CoinReward");
  EXPECT_EQ(prefInt(*h, "硬币"), 760);
  EXPECT_EQ(text(*h, "HUD/CoinBox/lbCoins"), "760");
  EXPECT_EQ(text(*h, "Canvas/PanelRewarded/panelimg/iconcoins/txtRewars"), "260");
  EXPECT_TRUE(h->active("Canvas/PanelRewarded"));
  EXPECT_FALSE(h->active("Canvas/PanelWinGame/panelimg/btnX2Coins"));
  EXPECT_EQ(h->value("print field GameControlerKiller panelRewardX2Coin")["path"], "Canvas/PanelRewarded");
  // The request stays registered: a repeated grant pays again.
  h->run("host RewardbtnX2CoinReward");
  EXPECT_EQ(prefInt(*h, "硬币"), 1020);
  h->run("call GameControlerKiller ClosePanelRewardx2Coin");
  EXPECT_FALSE(h->active("Canvas/PanelRewarded"));
}

TEST(KillerMatch, TheX2ButtonOfAWonRunRequestsTheAdvertForItsBonus) {
  ArenaContent content;
  auto h = startArena(content, GameMode::Killer, 0);
  // Coins are zeroed after the start and before the flag is touched, so the balance holds nothing
  // but this win's bonus of 100.
  h->run("pref set-int 硬币 0\ncontact playervip0 Flag\nframes 61");
  // Stops the test here on a mismatch, since the later total of 300 is this 100 plus 2 × 100 from
  // the advert.
  ASSERT_EQ(prefInt(*h, "硬币"), 100);
  h->run("click Canvas/PanelWinGame/panelimg/btnX2Coins\nhost RewardbtnX2CoinReward");
  EXPECT_EQ(prefInt(*h, "硬币"), 300) << "the bonus once at the win and twice from the advert";
  EXPECT_EQ(h->timeScale(), 0) << "the advert does not unfreeze the game";
}

TEST(KillerMatch, AGrantWithNoMatchRunningIsReportedAndPaysNothing) {
  ArenaContent content;
  auto h = startArena(content, GameMode::Killer, 0);
  // The request is made while the match runs, then the menu replaces the arena. The grant
  // therefore arrives with its handler registered but no match to take a bonus from, and the 10
  // coins must stay as they are.
  h->run("call GameControlerKiller btnX2CoinReward\nload menu\nframes 1\npref set-int 硬币 10");
  h->run("host RewardbtnX2CoinReward");
  EXPECT_EQ(prefInt(*h, "硬币"), 10);
  EXPECT_TRUE(survivaltest::logged(*h, "no killer or bonus match is running"));
}

}  // namespace

namespace {

// The pause keys in killer and bonus matches: Escape and a gamepad's Start pause and resume, with
// the reports of the pause and continue buttons, once each.
TEST(KillerMatch, EscapeAndStartPauseAndResumeKillerAndBonusMatches) {
  for (GameMode mode : {GameMode::Killer, GameMode::Bonus}) {
    // Each script holds the key for one frame and releases it, so running the same script again
    // counts as a new press and toggles the pause back.
    for (const char* device : {"key down escape\nframes 1\nkey up escape", "pad down start\nframes 1\npad up start"}) {
      ArenaContent content;
      auto h = startArena(content, mode, 0);
      h->run(std::string(device) + "\nframes 1");
      EXPECT_EQ(h->timeScale(), 0) << device;
      EXPECT_TRUE(h->active("Canvas/PanePause")) << device;
      h->run(std::string(device) + "\nframes 1");
      EXPECT_EQ(h->timeScale(), 1) << device;
      EXPECT_FALSE(h->active("Canvas/PanePause")) << device;
      // Counted after both presses, so one report of each kind shows that neither press was
      // handled twice.
      EXPECT_EQ(count(h->hostMessages(), "ClickBtnPause"), 1);
      EXPECT_EQ(count(h->hostMessages(), "ClickbtnContinueGame"), 1);
    }
  }
}

}  // namespace
