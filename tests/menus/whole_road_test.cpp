// The whole road of the killer and bonus modes, walked headless like a player: menu, killer mode,
// the shop, the level select, the first map won, next, a map bought with a coin pack and retried,
// back to the menu, racing bonus, the shop, a race, and back to the menu, with every message to the
// host in order.
#include <gtest/gtest.h>

#include "menus/main_menu.hpp"
#include "platform/core/engine.hpp"
#include "tests/menus/menus_content.hpp"
#include "tests/support/content_folder.hpp"

using namespace menustest;
using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

// The messages to the host that a player's actions cause: UI events and advert requests.
Strings playerMessages(const GameHarness& h) {
  Strings out;
  for (const std::string& m : h.hostMessages())
    if (m.rfind("Click", 0) == 0 || m.rfind("Reward", 0) == 0) out.push_back(m);
  return out;
}

// Reaches the flag of the running map or race: the vehicle touches it, and the win routine waits a
// second of game time before the win panel comes.
void win(GameHarness& h) {
  const json flags = h.value("find flag");
  ASSERT_FALSE(flags.empty()) << "the level has a flag";
  const std::string vehicle = h.value("print field GameControlerKiller InitCar")["path"];
  h.run("contact " + vehicle + " " + flags[0].get<std::string>() + "\nframes 75");
}

TEST(WholeRoad, MenuShopLevelSelectMapsAndABonusRaceAndBackToTheMenu) {
  // The road runs through the game's own killer maps and bonus races; the menu tests' content adds
  // plain stand-ins for maps only, which cannot be won.
  for (const char* level : {"map1", "map2", "race1"})
    if (!std::filesystem::exists(ContentFolder::gameContent() / "scenes" / (std::string(level) + ".json")))
      GTEST_SKIP() << "the game has no " << level << " yet";
  resetProcessStatics();
  GameHarness h(settings(7));
  h.run("load menu\nframes 2");
  h.clearEvents();

  // Menu -> killer mode -> the shop on the free vehicle -> play -> the level select.
  h.run("click MenuUI/btnPlay\nclick MenuUI/PanelGameMode/Card/btnKillerMode\nframes 1");
  ASSERT_EQ(h.scene(), "carshop");
  h.run("click ShopUI/ButtonPlayGame\nframes 1");
  ASSERT_EQ(h.scene(), "levelselect");
  EXPECT_EQ(h.value("print static ShopControler.sendIdPlayer"), json(0));

  // The first map, free, won; its bonus is paid.
  h.run("click LevelUI/Maps/btnLevel1\nframes 2");
  ASSERT_EQ(h.scene(), "map1");
  win(h);
  const int afterWin = h.value("print pref-int 硬币").get<int>();
  EXPECT_GE(afterWin, 100) << "a killer win pays at least its fixed 100";
  EXPECT_TRUE(h.value("print active Canvas/PanelWinGame").get<bool>());

  // Next -> the level select again; a coin pack from its shop panel, then map2 bought and started.
  h.run("click Canvas/PanelWinGame/panelimg/btnLevel\nframes 1");
  ASSERT_EQ(h.scene(), "levelselect");
  h.run("click LevelUI/CoinBar/btnCoinShop\nclick LevelUI/panelShop/Card/Packs/pack0\nhost RewardGetCoin0");
  h.run("click LevelUI/panelShop/Card/btnClose\nclick LevelUI/Maps/map2\nframes 2");
  ASSERT_EQ(h.scene(), "map2");
  EXPECT_EQ(h.value("print pref-int map2"), json(1));
  EXPECT_EQ(h.value("print pref-int 硬币").get<int>(), afterWin + 5000 - 200);

  // Pause -> retry replays the bought map; pause -> home is the menu.
  h.run("click HUD/btnPause\nclick Canvas/PanePause/panelimg/btnTry\nframes 2");
  ASSERT_EQ(h.scene(), "map2") << "the replay rebuilds the scene from the map's number";
  h.run("click HUD/btnPause\nclick Canvas/PanePause/panelimg/btnHome\nframes 1");
  ASSERT_EQ(h.scene(), "menu");

  // Racing bonus -> the shop -> play -> a race; pause -> home.
  h.run("click MenuUI/PanelGameMode/Card/btnRacingBonus\nframes 1");
  ASSERT_EQ(h.scene(), "carshop");
  h.run("click ShopUI/ButtonPlayGame\nframes 2");
  const std::string race = h.scene();
  ASSERT_EQ(race.rfind("race", 0), 0u) << race;
  h.run("click HUD/btnPause\nclick Canvas/PanePause/panelimg/btnHome\nframes 1");
  ASSERT_EQ(h.scene(), "menu");

  EXPECT_EQ(playerMessages(h),
            (Strings{"ClickStartGame", "ClickbtnKillerMode", "ClickButtonPlay", "ClickGameWin", "ClickbtnNextGame",
                     "ClickButtonGotoShop", "RewardGetCoin0", "ClickButtonCloseShop", "ClickStartGamePlaymap2",
                     "ClickBtnPause", "ClickbtnTryGame", "ClickBtnPause", "ClickbtnMenu", "ClickbtnRacingBonus",
                     "ClickButtonPlay", "ClickBtnPause", "ClickbtnMenu"}));
}

}  // namespace
