// How a killer or bonus run is won: the frozen game a second after the flag, the kill score and the
// coin bonus in the store, the five texts of the win panel and its buttons by mode.
#include <gtest/gtest.h>

#include "tests/vehicles/arena_content.hpp"

using namespace arenatest;
using Strings = std::vector<std::string>;

namespace {

// One way of winning. bonusRace goes into the scene's match controller, while mode is given to the
// shared panel set after the load, so the two can be varied apart. coinBonus is what the win must
// pay on top of the coins picked up.
struct WinCase {
  const char* name;
  bool bonusRace;
  GameMode mode;
  int coinBonus;
};

class ArenaWin : public ::testing::TestWithParam<WinCase> {};

// 3 coins picked up (a gold and a silver), 4 hits and 2 kills over the process.
TEST_P(ArenaWin, CreditsTheBonusAndShowsTheFiveTexts) {
  const WinCase& c = GetParam();
  ArenaOptions options;
  options.bonus = c.bonusRace;
  options.pieces = {piece("Props/coin", -20, 3, "gold"), piece("Props/coin1", -22, 3, "silver")};
  ArenaContent content(options);
  auto h = survivaltest::gameOn(content);
  // The store is filled before the scene loads, so the run starts from 500 coins and a kill score
  // of 20.
  h->run("pref set-int 硬币 500\npref set-int Scorekill 20");
  ProcessStatics::arenaVehicle = 3;
  h->run("load arena\nframes 2");
  PanelSet::findOrCreate()->setGameMode(c.mode);
  // Hits and kills are written straight into the statics instead of being made by contacts, so
  // they reach the panel and the bonus but add nothing to the kill score.
  ProcessStatics::stickmanHits = 4;
  ProcessStatics::stickmanKills = 2;
  h->run("contact playervip3 gold\ncontact playervip3 silver\nframes 1");
  EXPECT_EQ(prefInt(*h, "硬币"), 503) << "the coins were stored at the pick-up";
  h->clearEvents();
  // The touch itself adds 50, from 20 to 70. The win comes 60 frames later: after 59 the game
  // still runs at full speed, and the next frame freezes it, adds 1 and pays the bonus.
  h->run("contact playervip3 Flag\nframes 59");
  EXPECT_EQ(h->timeScale(), 1);
  EXPECT_EQ(prefInt(*h, "Scorekill"), 70);
  h->run("frames 1");
  EXPECT_EQ(h->timeScale(), 0);
  EXPECT_EQ(prefInt(*h, "Scorekill"), 71);
  // The killer map ends at 503 + 109 = 612 coins, the bonus race at 503 + 5 = 508.
  EXPECT_EQ(prefInt(*h, "硬币"), 503 + c.coinBonus);
  EXPECT_EQ(h->value("print field GameControlerKiller CoinBonus"), c.coinBonus);
  EXPECT_EQ(h->value("print field GameControlerKiller Score"), 71);
  EXPECT_EQ(text(*h, "HUD/ScoreBox/lbScore"), "71");
  EXPECT_EQ(text(*h, "HUD/CoinBox/lbCoins"), std::to_string(503 + c.coinBonus));
  EXPECT_EQ(text(*h, "HUD/PanelWin/card/lbCoinCollect"), "3");
  EXPECT_EQ(text(*h, "HUD/PanelWin/card/lbHitBody"), "4");
  EXPECT_EQ(text(*h, "HUD/PanelWin/card/lbKill"), "2");
  EXPECT_EQ(text(*h, "HUD/PanelWin/card/lbCoinBonus"), std::to_string(c.coinBonus));
  if (c.mode == GameMode::None) {
    // No shared panels in this mode: the scene's own win panel, and nothing asked of the panel set.
    EXPECT_TRUE(h->active("HUD/PanelWin"));
    EXPECT_FALSE(h->active("Canvas/PanelWinGame"));
    EXPECT_EQ(count(h->hostMessages(), "ClickGameWin"), 0);
    return;
  }
  ASSERT_TRUE(h->active("Canvas/PanelWinGame"));
  EXPECT_EQ(count(h->hostMessages(), "ClickGameWin"), 1);
  // The controller's field must point at the shared panel here, not at the scene's own
  // HUD/PanelWin.
  EXPECT_EQ(h->value("print field GameControlerKiller PanelgameWin")["path"], "Canvas/PanelWinGame");
  const std::string card = "Canvas/PanelWinGame/panelimg/";
  // Compared as one list, so a failure prints all five texts together.
  EXPECT_EQ((Strings{text(*h, card + "txtScore"), text(*h, card + "txtCoinCollect"), text(*h, card + "txtHitBody"),
                     text(*h, card + "txtKill"), text(*h, card + "txtXCoinbonus")}),
            (Strings{"71", "3", "4", "2", std::to_string(c.coinBonus)}));
  EXPECT_TRUE(h->active(card + "btnX2Coins"));
}

// The killer bonus is 100 plus 3 coins, 4 hits and 2 kills, which makes 109. The last case keeps
// the killer scene but sets no mode and still expects 109, so the bonus must not depend on the
// panel mode being Killer.
INSTANTIATE_TEST_SUITE_P(Arena, ArenaWin,
                         ::testing::Values(WinCase{"KillerMap", false, GameMode::Killer, 109},
                                           WinCase{"BonusRace", true, GameMode::Bonus, 5},
                                           WinCase{"KillerMapOutsideTheModes", false, GameMode::None, 109}),
                         [](const auto& p) { return std::string(p.param.name); });

// startArena zeroes the hit and kill statics and no coin is touched, so the bonus is the bare 100
// and the counters must read "0" instead of staying blank.
TEST(ArenaWin, AScoreOfNothingIsTheTextZero) {
  ArenaContent content;
  auto h = startArena(content, GameMode::Killer, 0);
  h->run("contact playervip0 Flag\nframes 61");
  // The flag's 50 and the win's 1: nothing else was scored.
  EXPECT_EQ(text(*h, "Canvas/PanelWinGame/panelimg/txtCoinCollect"), "0");
  EXPECT_EQ(text(*h, "Canvas/PanelWinGame/panelimg/txtKill"), "0");
  EXPECT_EQ(text(*h, "Canvas/PanelWinGame/panelimg/txtXCoinbonus"), "100");
}

// event is the host message without its leading "Click". scenePrefix is only the start of the
// scene's name, because the test does not fix which race a new race will be.
struct ButtonCase {
  const char* name;
  GameMode mode;
  const char* button;
  const char* event;
  const char* scenePrefix;
};

class ArenaWinButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ArenaWinButtons, LeadOnByMode) {
  const ButtonCase& c = GetParam();
  ArenaContent content;
  auto h = startArena(content, c.mode, 0);
  // The retry in killer mode goes back to this map, so 4 has to lead to the scene "map4".
  ProcessStatics::killerMap = 4;
  h->run("contact playervip0 Flag\nframes 61");
  ASSERT_TRUE(h->active("Canvas/PanelWinGame"));
  // Raised by hand although the run was won, so that the check after the click proves that leaving
  // clears it.
  ProcessStatics::driverDied = true;
  h->run(std::string("click Canvas/PanelWinGame/panelimg/") + c.button + "\nframes 1");
  EXPECT_EQ(count(h->hostMessages(), std::string("Click") + c.event), 1);
  // rfind from position 0 can only match at the start of the name, so "race" accepts "race7" as
  // well as "race1".
  EXPECT_EQ(h->value("print state")["scene"].get<std::string>().rfind(c.scenePrefix, 0), 0u)
      << h->value("print state")["scene"];
  EXPECT_EQ(h->timeScale(), 1);
  EXPECT_FALSE(ProcessStatics::driverDied);
  EXPECT_FALSE(h->active("Canvas/PanelWinGame"));
}

// In killer mode the two buttons part ways, to the level select or back to the same map. In bonus
// mode both send the same message and lead to a race.
INSTANTIATE_TEST_SUITE_P(
    Arena, ArenaWinButtons,
    ::testing::Values(ButtonCase{"KillerNextGoesToTheLevelSelect", GameMode::Killer, "btnLevel", "btnNextGame",
                                 "levelselect"},
                      ButtonCase{"KillerRetryReplaysTheMap", GameMode::Killer, "btnTry", "btnTryGame", "map4"},
                      ButtonCase{"BonusLevelButtonIsANewRace", GameMode::Bonus, "btnLevel", "BtnRefrestGame", "race"},
                      ButtonCase{"BonusRetryIsANewRace", GameMode::Bonus, "btnTry", "BtnRefrestGame", "race"}),
    [](const auto& p) { return std::string(p.param.name); });

// The statics outlive a scene load, and only startArena resets them, so hits from the first win
// are still counted in the second.
TEST(ArenaWin, TheSecondWinOfAProcessReportsTheHitsAndKillsOfBoth) {
  ArenaOptions options;
  options.pieces = {piece("Enemies/stickman", -20, 0, "enemy")};
  ArenaContent content(options);
  auto h = startArena(content, GameMode::Killer, 0);
  h->run("contact enemy playervip0\ncontact enemy playervip0\ncontact playervip0 Flag\nframes 61");
  EXPECT_EQ(text(*h, "Canvas/PanelWinGame/panelimg/txtHitBody"), "2");
  // The retry click leaves the frozen arena and sets the time scale back to 1. The arena is then
  // loaded again, since the retry leads to another scene.
  h->run("click Canvas/PanelWinGame/panelimg/btnTry\nframes 2");
  h->run("load arena\nframes 2\ncontact enemy playervip0\ncontact playervip0 Flag\nframes 61");
  EXPECT_EQ(text(*h, "Canvas/PanelWinGame/panelimg/txtHitBody"), "3");
  // 100 plus the 3 hits of both runs, with no coins and no kills.
  EXPECT_EQ(h->value("print field GameControlerKiller CoinBonus"), 103);
}

// The panel's big kill score is the lifetime total and its hits and kills count since the game
// started; beside each, what this run added. A first run of 2 hits on a stored 20, then a second run
// of 1 hit: the totals grow, the gains are each run's own.
TEST(ArenaWin, BesideEachLifetimeNumberStandsWhatThisRunAdded) {
  ArenaOptions options;
  options.pieces = {piece("Enemies/stickman", -20, 0, "enemy")};
  ArenaContent content(options);
  auto h = startArena(content, GameMode::Killer, 0);
  // The arena is loaded a second time so that the run begins with 20 already stored. The Killer
  // mode set by startArena still holds after this load.
  h->run("pref set-int Scorekill 20\nload arena\nframes 2");
  const std::string card = "Canvas/PanelWinGame/panelimg/";
  // Reads the panel afresh on each call, as pairs of a total and its gain: score, hits, kills.
  auto shown = [&] {
    return Strings{text(*h, card + "txtScore"),       text(*h, card + "txtScoreGain"), text(*h, card + "txtHitBody"),
                   text(*h, card + "txtHitBodyGain"), text(*h, card + "txtKill"),      text(*h, card + "txtKillGain")};
  };
  h->run("contact enemy playervip0\ncontact enemy playervip0\ncontact playervip0 Flag\nframes 61");
  // Two touches of 5, the flag's 50 and the win's 1.
  EXPECT_EQ(shown(), (Strings{"81", "本局 +61", "2", "本局 +2", "0", "本局 +0"}));
  h->run("click Canvas/PanelWinGame/panelimg/btnTry\nframes 2");
  h->run("load arena\nframes 2\ncontact enemy playervip0\ncontact playervip0 Flag\nframes 61");
  // The second run adds one touch of 5, the flag's 50 and the win's 1, so 81 grows by 56 to 137.
  // Hits go from 2 to 3 with a gain of 1.
  EXPECT_EQ(shown(), (Strings{"137", "本局 +56", "3", "本局 +1", "0", "本局 +0"}));
  // The captions say which span each number covers: the score is a total, hits and kills count
  // since the start of the game, coins and coin bonus belong to this run.
  EXPECT_EQ(text(*h, card + "lbScoreCaption"), "总击杀分数");
  EXPECT_EQ(text(*h, card + "lbHitBodyScope"), "启动以来");
  EXPECT_EQ(text(*h, card + "lbKillScope"), "启动以来");
  EXPECT_EQ(text(*h, card + "lbCoinCollectScope"), "本局");
  EXPECT_EQ(text(*h, card + "lbXCoinbonusScope"), "本局");
}

}  // namespace
