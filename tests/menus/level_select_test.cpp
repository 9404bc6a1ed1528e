// The level select and its unlock buttons, driven like a player: a fresh store (both coin labels 0,
// every locked map priced, the first map free), buying a map with exactly its price and one coin
// short, bought maps after a restart, maps whose scene does not exist, the free-coin advert, the
// coin packs of the shop panel and the way back to the shop.
#include "menus/level_select.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "menus/level_unlock_button.hpp"
#include "platform/core/engine.hpp"
#include "tests/menus/menus_content.hpp"

using namespace menustest;
using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

// One lockable map as the content file describes it: the map's number and its price in coins. The
// first map is free and has its own button, so it does not appear among these.
struct MapButton {
  int id, price;
};

// The unlock buttons as the scene content sets them.
std::vector<MapButton> mapButtons() {
  // Prices are read from the scene file itself, so the tests follow a price change in the content
  // without being edited.
  std::ifstream file(contentDir() / "scenes" / "levelselect.json");
  const json scene = json::parse(file);
  std::vector<MapButton> out;
  // A std::function rather than auto, because the lambda calls itself: unlock buttons may sit at
  // any depth below a root object. Objects without components or children fall back to an empty
  // array and end the descent.
  std::function<void(const json&)> walk = [&](const json& o) {
    for (const json& c : o.value("components", json::array()))
      if (c["type"] == "ButtonUnlock") out.push_back({c["idButton"], c["Price"]});
    for (const json& child : o.value("children", json::array())) walk(child);
  };
  for (const json& o : scene["objects"]) walk(o);
  return out;
}

// Scene path of a map's tile, for example tile(5) gives "LevelUI/Maps/map5". The tile is itself
// the button to click, and the lock visuals and the number are its children.
std::string tile(int map) {
  return "LevelUI/Maps/map" + std::to_string(map);
}

// Fixture for the level select. Checks go through two independent views, the stored preferences
// (coins) and what the screen displays (text, active), so a test can catch a balance that was
// changed but not redrawn, or the reverse.
class LevelSelectScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Statics outlive a single test within the process, so they are cleared before the new game is
    // built; otherwise the map number chosen by one test would be seen by the next.
    resetProcessStatics();
    h = std::make_unique<GameHarness>(settings());
  }
  void open() { h->run("load levelselect\nframes 1"); }
  bool active(const std::string& path) { return h->value("print active " + path).get<bool>(); }
  std::string text(const std::string& path) { return h->value("print text " + path); }
  int coins() { return h->value("print pref-int 硬币").get<int>(); }
  // Writes the stored balance directly, without telling a screen that is already open. The tests
  // therefore call it before open().
  void setCoins(int n) { h->run("pref set-int 硬币 " + std::to_string(n)); }
  // Tells whether a map looks locked. Coin, lock and price must agree; if they differ the
  // expectation fails, and the returned value is just that of the coin icon.
  bool lockVisualsShown(int map) {
    const bool coin = active(tile(map) + "/iconCoin"), lock = active(tile(map) + "/iconLock"),
               price = active(tile(map) + "/lbPrice");
    EXPECT_TRUE(coin == lock && lock == price) << "the three lock visuals of map " << map << " go together";
    return coin;
  }
  std::unique_ptr<GameHarness> h;
};

TEST_F(LevelSelectScreen, AFreshStoreShowsNoCoinsEveryLockedMapPricedAndTheFirstMapFree) {
  // The array index ties each entry to its map: index 0 must be map 2 and index 10 map 12.
  // Starting lastPrice at 0 also demands that the cheapest map costs more than nothing.
  const std::vector<MapButton> maps = mapButtons();
  ASSERT_EQ(maps.size(), 11u);
  int lastPrice = 0;
  for (std::size_t i = 0; i < maps.size(); ++i) {
    EXPECT_EQ(maps[i].id, static_cast<int>(i) + 2) << "map2 to map12 in order";
    EXPECT_GT(maps[i].price, lastPrice) << "prices rise with the map number";
    lastPrice = maps[i].price;
  }
  open();
  EXPECT_EQ(text("LevelUI/CoinBar/lbCoin"), "0");
  EXPECT_EQ(text("LevelUI/panelShop/Card/MyCoins/lbCoinLevelselect"), "0");
  for (const MapButton& m : maps) {
    EXPECT_TRUE(lockVisualsShown(m.id)) << m.id;
    EXPECT_EQ(text(tile(m.id) + "/lbPrice"), std::to_string(m.price));
    EXPECT_EQ(text(tile(m.id) + "/Number"), std::to_string(m.id));
  }
  for (const char* panel : {"ReportNotEnouhtMoney", "panelShop", "panelColectCoin", "panelLoading"})
    EXPECT_FALSE(active(std::string("LevelUI/") + panel)) << panel;

  h->clearEvents();
  // The free map has a button of its own outside the unlock buttons. It starts with an empty
  // balance, takes no coins and, unlike a press on a priced map, reports no click to the host.
  h->run("click LevelUI/Maps/btnLevel1");
  EXPECT_EQ(h->value("print state")["scene"], "map1");
  EXPECT_EQ(h->value("print static LevelSelectControler.sentIdMapGame"), json(1));
  EXPECT_EQ(coins(), 0);
  EXPECT_TRUE(clicks(*h).empty());
}

TEST_F(LevelSelectScreen, TheFirstMapCoversTheScreenWhileItLoads) {
  open();
  auto* screen = h->engine().findFirst<LevelSelect>();
  ASSERT_NE(screen, nullptr);
  screen->playFirstMap();  // without a frame: the cover is up before the scene changes
  EXPECT_TRUE(active("LevelUI/panelLoading"));
}

TEST_F(LevelSelectScreen, ExactPriceBuysAndStartsTheMapAndOneCoinShortShowsTheReport) {
  struct Case {
    int map;
    int shortBy;
  };
  // The cheapest and the dearest map, each with exactly its price and with one coin less, so that
  // an off-by-one in the comparison shows at both ends of the price list.
  for (const Case c : {Case{2, 0}, Case{2, 1}, Case{12, 0}, Case{12, 1}}) {
    SCOPED_TRACE(testing::Message() << "map " << c.map << " short by " << c.shortBy);
    // All four cases share one harness. Without this wipe the purchase in {2, 0} would leave
    // "map2" stored as 1, and {2, 1} would find the map already open. The statics are reset for
    // the same reason: the short case expects sentIdMapGame to be 0.
    h->run("pref delete-all");
    resetProcessStatics();
    int price = 0;
    for (const MapButton& m : mapButtons())
      if (m.id == c.map) price = m.price;
    setCoins(price - c.shortBy);
    open();
    h->clearEvents();
    // The component is pressed directly because a click command already ends in the next scene,
    // where the lock visuals and the loading cover could no longer be examined.
    auto* button = h->engine().findByPath(tile(c.map))->getComponent<LevelUnlockButton>();
    ASSERT_NE(button, nullptr);
    button->press();  // the frame has not run: the level select still stands
    // The same text serves as the scene name, as the preference that marks the map bought (1) or
    // not (0), and as the ending of the reported click.
    const std::string key = "map" + std::to_string(c.map);
    if (c.shortBy == 0) {
      EXPECT_EQ(coins(), 0);
      EXPECT_EQ(text("LevelUI/CoinBar/lbCoin"), "0");
      EXPECT_EQ(h->value("print pref-int " + key), json(1));
      EXPECT_FALSE(lockVisualsShown(c.map));
      EXPECT_TRUE(active("LevelUI/panelLoading"));
      EXPECT_EQ(h->value("print static LevelSelectControler.sentIdMapGame"), json(c.map));
      h->run("frames 1");
      EXPECT_EQ(h->value("print state")["scene"], key);
      EXPECT_EQ(clicks(*h), Strings{"ClickStartGamePlay" + key});
    } else {
      EXPECT_EQ(coins(), price - 1);
      EXPECT_EQ(h->value("print pref-int " + key), json(0));
      EXPECT_TRUE(lockVisualsShown(c.map));
      EXPECT_TRUE(active("LevelUI/ReportNotEnouhtMoney"));
      EXPECT_FALSE(active("LevelUI/panelLoading"));
      EXPECT_EQ(h->value("print static LevelSelectControler.sentIdMapGame"), json(0));
      h->run("frames 1");
      EXPECT_EQ(h->value("print state")["scene"], "levelselect");
      EXPECT_EQ(clicks(*h), Strings{"ClickStartGamePlay" + key}) << "a press without the coins is reported too";
      h->run("click LevelUI/ReportNotEnouhtMoney/Card/btnClose");
      EXPECT_FALSE(active("LevelUI/ReportNotEnouhtMoney"));
    }
  }
}

// The report says how many coins the map still needs: one short, none at all, and a balance below
// nothing (a stored value from elsewhere) that must not wrap round.
TEST_F(LevelSelectScreen, TheNotEnoughMoneyReportSaysHowManyCoinsAreMissing) {
  int price = 0;
  for (const MapButton& m : mapButtons())
    if (m.id == 12) price = m.price;
  ASSERT_GT(price, 0);
  struct Case {
    int balance;
    long long missing;
  };
  // The last case is the lowest int, written as a subtraction because 2147483648 does not fit an
  // int. With a price of 5000, say, 5000 - (-2147483648) = 2147488648 coins are missing, which is
  // more than an int holds, hence the long long.
  for (const Case c : {Case{price - 1, 1}, Case{0, price}, Case{-2147483647 - 1, price + 2147483648LL}}) {
    SCOPED_TRACE(c.balance);
    h->run("pref delete-all");
    setCoins(c.balance);
    open();
    h->run("click " + tile(12));
    ASSERT_TRUE(active("LevelUI/ReportNotEnouhtMoney"));
    EXPECT_EQ(text("LevelUI/ReportNotEnouhtMoney/Card/lbMissingCoins"),
              "开启这一关还差 " + std::to_string(c.missing) + " 金币");
    EXPECT_EQ(coins(), c.balance);
  }
}

TEST_F(LevelSelectScreen, ABoughtMapStaysBoughtAfterARestartAndStartsWithoutCharge) {
  setCoins(1000);
  open();
  h->run("click " + tile(2));  // 200
  ASSERT_EQ(h->value("print state")["scene"], "map2");
  // The restart shows that the purchase lives in the stored preferences: 1000 - 200 leaves 800,
  // and map 2 is open while map 3 still is not.
  h->restart();
  open();
  EXPECT_FALSE(lockVisualsShown(2));
  EXPECT_TRUE(lockVisualsShown(3));
  EXPECT_EQ(text("LevelUI/CoinBar/lbCoin"), "800");
  // Empties the event list so that the click expected below can come only from the second press,
  // the one that must leave the 800 coins alone.
  h->clearEvents();
  h->run("click " + tile(2));
  EXPECT_EQ(h->value("print state")["scene"], "map2");
  EXPECT_EQ(coins(), 800);
  EXPECT_EQ(h->value("print static LevelSelectControler.sentIdMapGame"), json(2));
  EXPECT_EQ(clicks(*h), Strings{"ClickStartGamePlaymap2"});
}

TEST_F(LevelSelectScreen, AMapWhoseSceneDoesNotExistIsLoggedNeitherSoldNorStarted) {
  // More than map 4 costs, since prices rise and map 10 is 4000. A refusal can then only come from
  // the absent scene, not from a lack of coins.
  setCoins(5000);
  open();
  auto* button = h->engine().findByPath(tile(4))->getComponent<LevelUnlockButton>();
  ASSERT_NE(button, nullptr);
  // A content slip: the number and the scene name agree but no such map was made.
  button->mapNumber = 40;
  button->mapScene = "map40";
  h->clearEvents();
  h->run("click " + tile(4));
  EXPECT_EQ(h->value("print state")["scene"], "levelselect");
  EXPECT_EQ(coins(), 5000);
  EXPECT_EQ(h->value("print pref-int map40"), json(0));
  EXPECT_TRUE(lockVisualsShown(4));
  EXPECT_FALSE(active("LevelUI/panelLoading")) << "the player is not left under the loading cover";
  EXPECT_EQ(h->value("print static LevelSelectControler.sentIdMapGame"), json(0));
  bool logged = false;
  for (const std::string& line : h->logLines())
    logged |= line.find("\"map40\", which does not exist") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(LevelSelectScreen, AnUnlockButtonWhoseSceneNameDisagreesWithItsNumberIsAContentError) {
  std::ifstream in(contentDir() / "scenes" / "levelselect.json");
  // The file is taken as raw text and edited by search and replace, so the spacing in the searched
  // string must match the file exactly. The assertion below guards the replace, which would throw
  // on a position of npos.
  std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string good = "\"namelv\": \"map5\"";
  ASSERT_NE(scene.find(good), std::string::npos);
  scene.replace(scene.find(good), good.size(), "\"namelv\": \"map6\"");
  // The stream is a temporary, so the copy is flushed and closed at the end of this statement,
  // before the load reads it. Only the scene name is altered: the button keeps number 5 but now
  // names map6.
  std::ofstream(contentDir() / "scenes" / "levelselect_slip.json") << scene;
  h->run("load levelselect_slip\nframes 1", true);
  EXPECT_NE(h->value("print state")["scene"], "levelselect_slip");
  bool named = false;
  // Both names must stand in the same log line; two separate messages would not count.
  for (const std::string& line : h->logLines())
    named |= line.find("levelselect_slip") != std::string::npos && line.find("\"map5\"") != std::string::npos;
  EXPECT_TRUE(named) << "the error names the file and the scene the number asks for";
  // The copy lies among the real scenes and has to go again. The checks above are expectations,
  // not assertions, so a failed one still reaches this line.
  std::filesystem::remove(contentDir() / "scenes" / "levelselect_slip.json");
}

TEST_F(LevelSelectScreen, AFreeCoinRewardWhileTheReportIsOpenClosesItAndShowsTheNewBalance) {
  setCoins(150);
  open();
  h->run("click " + tile(3));  // 400: not enough
  ASSERT_TRUE(active("LevelUI/ReportNotEnouhtMoney"));
  h->clearEvents();
  // The button only sends the request to the host. Coins are paid when the host answers with the
  // same message, which the loop below plays.
  h->run("click LevelUI/ReportNotEnouhtMoney/Card/btnFreeCoin");
  EXPECT_EQ(h->hostMessages(), Strings{"RewardGetCoiiii"});
  auto* screen = h->engine().findFirst<LevelSelect>();
  // The amount varies from 50 to 99, so many grants are made to test the limits. Each is measured
  // as the difference in the stored balance and then compared with lastReward and both labels.
  // From the second pass on, the reward panel is already open and must still take the new amount.
  for (int grant = 0; grant < 60; ++grant) {
    const int before = coins();
    h->run("host RewardGetCoiiii");
    const int paid = coins() - before;
    ASSERT_GE(paid, 50);
    ASSERT_LE(paid, 99);
    EXPECT_EQ(screen->lastReward(), paid);
    EXPECT_EQ(text("LevelUI/CoinBar/lbCoin"), std::to_string(coins()));
    EXPECT_EQ(text("LevelUI/panelColectCoin/Card/lbRewardAds"), "您的奖励是：" + std::to_string(paid));
    EXPECT_TRUE(active("LevelUI/panelColectCoin"));
    EXPECT_FALSE(active("LevelUI/ReportNotEnouhtMoney"));
  }
  h->clearEvents();
  h->run("click LevelUI/panelColectCoin/Card/btnCollectionCoin");
  EXPECT_EQ(clicks(*h), Strings{"ClickCollectionCoins"});
  EXPECT_FALSE(active("LevelUI/panelColectCoin"));
}

TEST_F(LevelSelectScreen, TheShopPanelsPackPaysAndTheMapCanThenBeBought) {
  setCoins(100);
  h->run("load menu\nframes 1");  // the menu brings the process's coin-pack manager
  open();
  h->clearEvents();
  h->run("click " + tile(12) + "\nclick LevelUI/ReportNotEnouhtMoney/Card/btnGotoShop");
  EXPECT_TRUE(active("LevelUI/panelShop"));
  EXPECT_FALSE(active("LevelUI/ReportNotEnouhtMoney"));
  // The pack's click is followed by the host's confirmation, which brings 5000 coins: 100 + 5000 =
  // 5100. Buying map 10 afterwards for 4000 leaves the 1100 checked at the end.
  h->run("click LevelUI/panelShop/Card/Packs/pack0\nhost RewardGetCoin0\nframes 1");
  EXPECT_EQ(coins(), 5100);
  EXPECT_EQ(text("LevelUI/panelShop/Card/MyCoins/lbCoinLevelselect"), "5100");
  h->run("click LevelUI/panelShop/Card/btnClose");
  EXPECT_EQ(clicks(*h), (Strings{"ClickStartGamePlaymap12", "ClickButtonGotoShop", "ClickButtonCloseShop"}));
  EXPECT_FALSE(active("LevelUI/panelShop"));
  h->run("click " + tile(10));  // 4000
  EXPECT_EQ(h->value("print state")["scene"], "map10");
  EXPECT_EQ(coins(), 1100);
}

TEST_F(LevelSelectScreen, TheGarageButtonLeadsBackToTheShop) {
  open();
  h->run("click LevelUI/btnBack");
  EXPECT_EQ(h->value("print state")["scene"], "carshop");
}

}  // namespace
