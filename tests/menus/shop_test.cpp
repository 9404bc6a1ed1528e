// The vehicle shop, driven like a player: the six arena vehicles with their price and ratings,
// wrap-around both ways, buying with exactly the price and one coin short, ownership across a
// restart, the free-coin advert (also against the level select's request of the same kind), play in
// killer and bonus mode, the coin packs of the shop panel, and stored numbers outside the catalogue.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "menus/coin_packs.hpp"
#include "menus/main_menu.hpp"
#include "menus/vehicle_shop.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "tests/menus/menus_content.hpp"

using namespace menustest;
using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

// What a display model says about its vehicle, read from its template.
struct Vehicle {
  std::string root, key;
  int price, speed, suspension, damage;
};

// Takes the expected numbers from the same template the shop shows, so a new price needs no change
// here. The first StateCharacter component counts. A model without one fails the test and yields
// an empty vehicle with zeros; a file that cannot be read makes the parser throw.
Vehicle vehicle(int n) {
  std::ifstream file(contentDir() / "resources" / "Playerviplock" / ("playerviplock" + std::to_string(n) + ".json"));
  const json model = json::parse(file);
  for (const json& c : model["components"])
    if (c["type"] == "StateCharacter")
      return {model["name"], c["namePlayer"], c["price"], c["speed"], c["suspention"], c["damage"]};
  ADD_FAILURE() << "display model " << n << " has no StateCharacter";
  return {};
}

const char* kUi = "ShopUI";

class Shop : public ::testing::Test {
 protected:
  void SetUp() override {
    // The statics outlive a harness, so a mode or vehicle chosen in one test would otherwise carry
    // over into the next.
    resetProcessStatics();
    h = std::make_unique<GameHarness>(settings());
  }
  void open() { h->run("load carshop\nframes 1"); }
  int shownId() { return h->value("print field ShopControler id").get<int>(); }
  std::string text(const std::string& path) { return h->value("print text " + std::string(kUi) + "/" + path); }
  bool active(const std::string& path) { return h->value("print active " + std::string(kUi) + "/" + path).get<bool>(); }
  // Reads the stored balance and not a label, so the tests can check the store and the labels on
  // screen separately.
  int coins() { return h->value("print pref-int 硬币").get<int>(); }
  void setCoins(int n) { h->run("pref set-int 硬币 " + std::to_string(n)); }
  // The display models standing in the scene now (copies of templates, not the scene's own objects).
  Strings displayModels() {
    Strings out;
    // A replaced model may still be listed among the roots after it was marked destroyed; only the
    // ones that remain count as standing on the stage.
    for (auto& root : h->engine().sceneRoots())
      if (!root->destroyed() && root->name().rfind("playerviplock", 0) == 0) out.push_back(root->name());
    return out;
  }
  // The path starts at the model's own root, so vehicle n must be the one on the stage when this
  // is asked.
  bool lockShown(int n) { return h->value("print active " + vehicle(n).root + "/lock").get<bool>(); }
  // Goes forward only, passing from 5 to 0: from 4 to 1 it clicks three times, over 5 and 0. n
  // must be 0 to 5, because the shown id takes no other value and the loop would not end.
  void browseTo(int n) {
    while (shownId() != n) h->run("click ShopUI/ButtonNeck");
  }
  std::unique_ptr<GameHarness> h;
};

TEST_F(Shop, AFreshStoreOpensOnTheFreeVehicleWithPlayAndEmptyPurses) {
  open();
  EXPECT_EQ(shownId(), 0);
  EXPECT_EQ(displayModels(), Strings{vehicle(0).root});
  // The model must stand where the scene's posCar object stands, whatever place its template
  // gives.
  EXPECT_EQ(h->value("print object " + vehicle(0).root)["position"], h->value("print object posCar")["position"]);
  EXPECT_TRUE(active("ButtonPlayGame"));
  EXPECT_FALSE(active("ButtonBuy"));
  EXPECT_EQ(text("CoinBar/txtCoin"), "0");
  EXPECT_EQ(text("PanelShop/Card/MyCoins/txtCoinshop"), "0");
  for (const char* panel : {"panelNotEnouhtMoney", "PanelShop", "panelCollectCoin"})
    EXPECT_FALSE(active(panel)) << panel;
}

TEST_F(Shop, EveryVehicleShowsItsOwnPriceAndRatingsAndOnlyVehicleZeroIsOwned) {
  open();
  std::set<std::string> keys;
  int lastPrice = -1;
  for (int n = 0; n <= 5; ++n) {
    SCOPED_TRACE(n);
    browseTo(n);
    const Vehicle v = vehicle(n);
    EXPECT_EQ(text("StatsCard/txtPriceRow/txtPrice"), "价格：" + std::to_string(v.price));
    EXPECT_EQ(text("StatsCard/txtSpeedRow/txtSpeed"), "速度：" + std::to_string(v.speed));
    EXPECT_EQ(text("StatsCard/txtSuspentionRow/txtSuspention"), "悬挂：" + std::to_string(v.suspension));
    EXPECT_EQ(text("StatsCard/txtDamageRow/txtDamage"), "伤害：" + std::to_string(v.damage));
    EXPECT_EQ(active("ButtonPlayGame"), n == 0);
    EXPECT_EQ(active("ButtonBuy"), n != 0);
    h->run("frames 1");  // the model's own start shows or hides its marker
    if (n > 0) {
      EXPECT_TRUE(lockShown(n)) << "a vehicle not bought shows its lock";
    }
    EXPECT_TRUE(keys.insert(v.key).second) << "ownership keys are distinct: " << v.key;
    EXPECT_FALSE(v.key.empty());
    EXPECT_GT(v.price, lastPrice) << "prices rise along the catalogue";
    lastPrice = v.price;
    for (int rating : {v.speed, v.suspension, v.damage}) {
      EXPECT_GE(rating, 1);
      EXPECT_LE(rating, 10);
    }
  }
  EXPECT_EQ(vehicle(0).price, 0);
}

// A press in the very frame the shop appears finds it set up: one model on the stage, and the price
// beside it is its own.
TEST_F(Shop, PreviousPressedInTheShopsFirstFrameShowsOneVehicleWithItsOwnPrice) {
  for (const char* button : {"ButtonPrev", "ButtonNeck"}) {
    SCOPED_TRACE(button);
    h->engine().loadScene("carshop");
    h->engine().applyRequestedSceneLoad();
    h->engine().input().push(engine::ClickEvent{std::string(kUi) + "/" + button});
    h->run("frames 2");
    const int expected = std::string(button) == "ButtonPrev" ? 5 : 1;
    EXPECT_EQ(shownId(), expected);
    EXPECT_EQ(displayModels(), Strings{vehicle(expected).root});
    EXPECT_EQ(text("StatsCard/txtPriceRow/txtPrice"), "价格：" + std::to_string(vehicle(expected).price));
  }
}

// With no host the free-coin advert cannot come: each press says so on screen, once, and pays
// nothing. A host that can answer hears the request and nothing is said.
TEST_F(Shop, WithNoHostEachAdvertPressSaysThatAdvertsAreNotAvailableHere) {
  auto settingsWithout = settings();
  settingsWithout.noHost = true;
  h = std::make_unique<GameHarness>(settingsWithout);
  open();
  auto notices = [&] {
    Strings out;
    for (auto& e : h->events())
      if (e["event"] == "notice") out.push_back(e["text"]);
    return out;
  };
  h->run("click ShopUI/btnFreeCoin\nframes 2");
  EXPECT_EQ(notices(), Strings{"这里无法观看广告"});
  EXPECT_EQ(h->value("print notice")["text"], "这里无法观看广告");
  h->run("frames 30\nclick ShopUI/btnFreeCoin\nframes 2");
  EXPECT_EQ(notices().size(), 2u) << "once per press";
  EXPECT_EQ(coins(), 0);

  h = std::make_unique<GameHarness>(settings());
  open();
  h->run("click ShopUI/btnFreeCoin\nframes 2");
  EXPECT_TRUE(notices().empty());
  const Strings sent = h->hostMessages();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "RewardGetCoiiii"), 1);
}

// The two handlers that take a value can be bound in content and called with it: both ask for their
// scene, and a scene that is not there is reported while the shop stays.
TEST_F(Shop, ItsHandlersWithAValueAreBoundAndCalledWithIt) {
  open();
  engine::Component* shop = h->engine().findFirstByTypeName("ShopControler");
  ASSERT_NE(shop, nullptr);
  const engine::MethodSpec* level = shop->type()->method("btnLevel");
  const engine::MethodSpec* named = shop->type()->method("Level");
  ASSERT_NE(level, nullptr);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(level->argument, engine::HandlerArgument(0).index());
  EXPECT_EQ(named->argument, engine::HandlerArgument(std::string()).index());
  EXPECT_TRUE(engine::ComponentRegistry::call(*shop, "btnLevel", engine::HandlerArgument(3)));
  h->run("frames 1");
  EXPECT_NE(h->engine().lastSceneError().find("\"gameplay\""), std::string::npos) << h->engine().lastSceneError();
  EXPECT_TRUE(engine::ComponentRegistry::call(*shop, "Level", engine::HandlerArgument(std::string("playerviplock2"))));
  h->run("frames 1");
  EXPECT_NE(h->engine().lastSceneError().find("Scene/Playerviplock/playerviplock2"), std::string::npos);
  EXPECT_EQ(h->scene(), "carshop");
}

TEST_F(Shop, NextAndPreviousWrapAroundWithOneModelOnTheStage) {
  open();
  // Seven steps from vehicle 0 pass the end once and stop on 1, so the way back below crosses the
  // start once too: 0, then 5, then 4.
  const int nexts[] = {1, 2, 3, 4, 5, 0, 1};
  for (int expected : nexts) {
    h->run("click ShopUI/ButtonNeck");
    EXPECT_EQ(shownId(), expected);
    EXPECT_EQ(displayModels(), Strings{vehicle(expected).root});
  }
  for (int expected : {0, 5, 4}) {
    h->run("click ShopUI/ButtonPrev");
    EXPECT_EQ(shownId(), expected);
    EXPECT_EQ(displayModels(), Strings{vehicle(expected).root});
  }
  EXPECT_EQ(h->value("print pref-int saveplayer1"), json(0)) << "browsing stores nothing";
  // Neither arrow button reports a click to the host, unlike the play and back buttons.
  EXPECT_TRUE(clicks(*h).empty());
}

TEST_F(Shop, ExactPriceBuysAndOneCoinShortOpensTheNotEnoughMoneyPanel) {
  struct Case {
    int vehicle;
    int shortBy;  // 0: exactly the price
  };
  // The cheapest vehicle for sale and the dearest one, each with the exact price and with one coin
  // less, so the limit itself is tested from both sides.
  for (const Case c : {Case{1, 0}, Case{1, 1}, Case{5, 0}, Case{5, 1}}) {
    SCOPED_TRACE(testing::Message() << "vehicle " << c.vehicle << " short by " << c.shortBy);
    // Each case needs an empty store, or the vehicle bought in the case before would still be
    // owned. The coins are set after the wipe, which would clear them, and before the shop opens.
    h->restart();
    h->run("pref delete-all");
    const Vehicle v = vehicle(c.vehicle);
    setCoins(v.price - c.shortBy);
    open();
    browseTo(c.vehicle);
    h->run("click ShopUI/ButtonBuy");
    if (c.shortBy == 0) {
      EXPECT_EQ(coins(), 0);
      EXPECT_EQ(text("CoinBar/txtCoin"), "0");
      EXPECT_EQ(h->value("print pref-int " + v.key), json(1));
      EXPECT_FALSE(lockShown(c.vehicle));
      EXPECT_TRUE(active("ButtonPlayGame"));
      EXPECT_FALSE(active("ButtonBuy"));
      EXPECT_FALSE(active("panelNotEnouhtMoney"));
    } else {
      // A refused purchase must leave both the balance and the ownership key as they were; closing
      // the panel afterwards must not charge either.
      EXPECT_EQ(coins(), v.price - 1);
      EXPECT_EQ(h->value("print pref-int " + v.key), json(0));
      EXPECT_TRUE(lockShown(c.vehicle));
      EXPECT_FALSE(active("ButtonPlayGame"));
      EXPECT_TRUE(active("ButtonBuy"));
      EXPECT_TRUE(active("panelNotEnouhtMoney"));
      h->run("click ShopUI/panelNotEnouhtMoney/Card/btnClose");
      EXPECT_FALSE(active("panelNotEnouhtMoney"));
      EXPECT_EQ(coins(), v.price - 1);
    }
  }
}

// The panel says how many coins the shown vehicle still needs, and after paging to a dearer one and
// pressing again, that one's shortfall.
TEST_F(Shop, TheNotEnoughMoneyPanelSaysHowManyCoinsAreMissing) {
  setCoins(vehicle(2).price - 30);
  open();
  browseTo(2);
  h->run("click ShopUI/ButtonBuy");
  ASSERT_TRUE(active("panelNotEnouhtMoney"));
  EXPECT_EQ(text("panelNotEnouhtMoney/Card/lbMissingCoins"), "买这辆战车还差 30 金币");
  h->run("click ShopUI/panelNotEnouhtMoney/Card/btnClose");
  browseTo(5);
  h->run("click ShopUI/ButtonBuy");
  ASSERT_TRUE(active("panelNotEnouhtMoney"));
  EXPECT_EQ(text("panelNotEnouhtMoney/Card/lbMissingCoins"),
            "买这辆战车还差 " + std::to_string(vehicle(5).price - vehicle(2).price + 30) + " 金币");
  EXPECT_EQ(coins(), vehicle(2).price - 30);
}

TEST_F(Shop, ABoughtVehicleStaysBoughtAfterARestart) {
  // The 7 coins left over tell a balance that was really kept from one that fell back to 0 on the
  // restart.
  setCoins(vehicle(2).price + 7);
  open();
  browseTo(2);
  h->run("click ShopUI/ButtonBuy");
  h->restart();
  open();
  browseTo(2);
  // The model shows or hides its lock in its own start, so a frame has to run before the lock is
  // read.
  h->run("frames 1");
  EXPECT_TRUE(active("ButtonPlayGame"));
  EXPECT_FALSE(active("ButtonBuy"));
  EXPECT_FALSE(lockShown(2));
  EXPECT_EQ(coins(), 7);
  EXPECT_EQ(text("CoinBar/txtCoin"), "7");
  browseTo(3);
  h->run("frames 1");
  EXPECT_TRUE(lockShown(3)) << "the other vehicles stay locked";
}

TEST_F(Shop, TheFreeCoinRewardIsAlways50To99AndClosesTheNotEnoughMoneyPanel) {
  setCoins(10);
  open();
  browseTo(4);
  h->run("click ShopUI/ButtonBuy");  // 10 coins: not enough
  ASSERT_TRUE(active("panelNotEnouhtMoney"));
  // Drops the messages so far, so that the comparison below sees the advert request alone.
  h->clearEvents();
  h->run("click ShopUI/panelNotEnouhtMoney/Card/btnFreeCoin");
  EXPECT_EQ(h->hostMessages(), Strings{"RewardGetCoiiii"});
  EXPECT_EQ(coins(), 10) << "nothing is paid before the host grants";
  std::set<int> seen;
  int balance = 10;
  // Each host message pays once more without a new press of the button. The difference to the last
  // balance is the reward, which both the panel and the coin label have to match.
  for (int grant = 0; grant < 120; ++grant) {
    h->run("host RewardGetCoiiii");
    const int paid = coins() - balance;
    balance = coins();
    ASSERT_GE(paid, 50);
    ASSERT_LE(paid, 99);
    seen.insert(paid);
    EXPECT_EQ(text("panelCollectCoin/Card/txtCoinReward"), "您的奖励是：" + std::to_string(paid));
    EXPECT_EQ(text("CoinBar/txtCoin"), std::to_string(balance));
    EXPECT_TRUE(active("panelCollectCoin"));
    EXPECT_FALSE(active("panelNotEnouhtMoney"));
  }
  // The range holds 50 values, and 120 even draws would show about 45 of them, so more than 30
  // leaves room for chance but still catches a fixed or narrow reward.
  EXPECT_GT(seen.size(), 30u) << "the reward is drawn at random";
  h->clearEvents();
  h->run("click ShopUI/panelCollectCoin/Card/btnCollectionCoin");
  EXPECT_EQ(clicks(*h), Strings{"ClickCollectionCoins"});
  EXPECT_FALSE(active("panelCollectCoin"));
}

TEST_F(Shop, TheLatestFreeCoinRequestOfShopOrLevelSelectIsTheOneThatRuns) {
  // Shop first, then the level select: the grant shows on the level select.
  setCoins(0);
  open();
  // Both screens are answered by the same host message, so the message cannot tell who asked; the
  // later request has to decide which panel opens.
  h->run("click ShopUI/btnFreeCoin\nload levelselect\nframes 1\nclick LevelUI/btnFreeCoin\nhost RewardGetCoiiii");
  EXPECT_TRUE(h->value("print active LevelUI/panelColectCoin").get<bool>());
  // The balance began at 0, so all of it is the first reward. The second one is later found as the
  // difference to this number.
  const int first = coins();
  EXPECT_EQ(h->value("print text LevelUI/panelColectCoin/Card/lbRewardAds"), "您的奖励是：" + std::to_string(first));
  // The level select first, then the shop: the grant shows in the shop.
  h->run("click LevelUI/btnBack\nframes 1\nclick ShopUI/btnFreeCoin\nhost RewardGetCoiiii");
  EXPECT_TRUE(active("panelCollectCoin"));
  EXPECT_EQ(text("panelCollectCoin/Card/txtCoinReward"), "您的奖励是：" + std::to_string(coins() - first));
  // A grant for a screen that has closed since still pays the player who watched the advert.
  const int before = coins();
  // On the menu no reward panel is left to compare with, so only the range of the payment can be
  // checked.
  h->run("load menu\nframes 1\nhost RewardGetCoiiii");
  EXPECT_GE(coins() - before, 50);
  EXPECT_LE(coins() - before, 99);
}

TEST_F(Shop, PlayLeadsToTheLevelSelectInKillerModeAndToARaceInBonusMode) {
  setCoins(vehicle(3).price);
  open();
  browseTo(3);
  h->run("click ShopUI/ButtonBuy");
  ProcessStatics::killerMode = 1;
  h->clearEvents();
  h->run("click ShopUI/ButtonPlayGame");
  EXPECT_EQ(h->value("print state")["scene"], "levelselect");
  EXPECT_EQ(h->value("print pref-int saveplayer1"), json(3));
  EXPECT_EQ(h->value("print static ShopControler.sendIdPlayer"), json(3));
  EXPECT_EQ(clicks(*h), Strings{"ClickButtonPlay"});

  ProcessStatics::killerMode = 0;
  std::set<std::string> races;
  for (int run = 0; run < 60; ++run) {
    open();
    EXPECT_EQ(shownId(), 3) << "the shop reopens on the vehicle last played";
    h->clearEvents();
    h->run("click ShopUI/ButtonPlayGame");
    const std::string scene = requestedScene(*h);
    ASSERT_EQ(scene.rfind("race", 0), 0u) << scene;
    const int n = std::stoi(scene.substr(4));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 18);
    EXPECT_EQ(scene, "race" + std::to_string(n));
    races.insert(scene);
    EXPECT_EQ(clicks(*h), Strings{"ClickButtonPlay"});
  }
  EXPECT_GT(races.size(), 9u) << "the race is drawn at random";
}

TEST_F(Shop, AStoredVehicleOutsideTheCatalogueOpensTheShopOnVehicleZero) {
  struct Case {
    int stored;
    int opensOn;
    bool logged;
  };
  // -1 and 6 lie just outside the catalogue of 0 to 5 and 99 far outside; 5 and 0 are its ends and
  // must open without a word in the log.
  for (const Case c : {Case{-1, 0, true}, Case{6, 0, true}, Case{99, 0, true}, Case{5, 5, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(c.stored);
    h->run("pref set-int saveplayer1 " + std::to_string(c.stored));
    // Without this, a complaint logged for an earlier case would count for this one.
    h->clearEvents();
    open();
    EXPECT_EQ(shownId(), c.opensOn);
    EXPECT_EQ(displayModels(), Strings{vehicle(c.opensOn).root});
    EXPECT_EQ(text("StatsCard/txtPriceRow/txtPrice"), "价格：" + std::to_string(vehicle(c.opensOn).price));
    bool logged = false;
    for (const std::string& line : h->logLines()) logged |= line.find("saveplayer1") != std::string::npos;
    EXPECT_EQ(logged, c.logged);
    EXPECT_EQ(h->value("print pref-int saveplayer1"), json(c.stored)) << "opening alone stores nothing";
  }
}

TEST_F(Shop, TheShopPanelOffersTheSevenPacksAndAGrantedPackPaysIntoBothLabels) {
  // One coin short on purpose: the refused purchase opens the panel whose button leads on to the
  // shop panel.
  setCoins(vehicle(1).price - 1);
  h->run("load menu\nframes 1");  // the menu brings the process's coin-pack manager
  open();
  browseTo(1);
  h->run("click ShopUI/ButtonBuy\nclick ShopUI/panelNotEnouhtMoney/Card/btnGotoShop");
  EXPECT_TRUE(active("PanelShop"));
  EXPECT_FALSE(active("panelNotEnouhtMoney"));
  for (int pack = 0; pack <= 6; ++pack) {
    EXPECT_EQ(h->value("print object ShopUI/PanelShop/Card/Packs/pack" + std::to_string(pack))["components"],
              json({"RectTransform", "Image", "ButtonGetCoinInApp", "Button"}));
  }
  h->clearEvents();
  // The grant follows the press in the same script, and the frame after it gives both labels time
  // to take over the new balance.
  h->run("click ShopUI/PanelShop/Card/Packs/pack3\nhost RewardGetCoin3\nframes 1");
  EXPECT_EQ(h->hostMessages(), Strings{"RewardGetCoin3"}) << "a pack asks for its own advert and reports nothing";
  const int balance = vehicle(1).price - 1 + 50000;
  EXPECT_EQ(coins(), balance);
  EXPECT_EQ(text("CoinBar/txtCoin"), std::to_string(balance));
  EXPECT_EQ(text("PanelShop/Card/MyCoins/txtCoinshop"), std::to_string(balance));
  h->clearEvents();
  h->run("click ShopUI/PanelShop/Card/btnClose\nclick ShopUI/ButtonBuy");
  // Only the close button reports a click. The purchase that follows it changes the store and the
  // buttons but sends no event.
  EXPECT_EQ(clicks(*h), Strings{"ClickButtonCloseShop"});
  EXPECT_EQ(coins(), balance - vehicle(1).price);
  EXPECT_TRUE(active("ButtonPlayGame"));
}

TEST_F(Shop, ACoinPackGrantedInTheSameFrameAsAPurchaseIsNotLost) {
  setCoins(vehicle(1).price);
  open();
  browseTo(1);
  // The host's grant and the press are handled in one frame, before the shop's copy of the balance
  // is refreshed: the purchase must charge the balance that includes the pack.
  CoinPacks::addCoins(5000);
  h->engine().findFirst<VehicleShop>()->buy();
  EXPECT_EQ(coins(), 5000);
}

TEST_F(Shop, BackGoesToTheMenuAndTheSceneJumpsThatLeadNowhereStay) {
  open();
  auto* shop = h->engine().findFirst<VehicleShop>();
  ASSERT_NE(shop, nullptr);
  shop->loadLevelNumber(3);
  h->run("frames 1");
  EXPECT_EQ(requestedScene(*h), "gameplay");
  shop->loadLevel("playerviplock2");
  h->run("frames 1");
  EXPECT_EQ(requestedScene(*h), "Scene/Playerviplock/playerviplock2");
  EXPECT_EQ(h->value("print state")["scene"], "carshop") << "scenes that do not exist leave the shop open";
  h->clearEvents();
  h->run("click ShopUI/btnBack");
  EXPECT_EQ(clicks(*h), Strings{"ClickBackToSelectModel"});
  EXPECT_EQ(h->value("print state")["scene"], "menu");
}

}  // namespace

namespace {

// Every shape of a template, keyed by the chain of objects (name and placement) that draws it, so
// a moved, turned or scaled part shows as a difference.
void collectShapes(const json& object, const std::string& path, std::multimap<std::string, json>& out) {
  // An object named wheel with no placement adds /wheel[]0[] to the path. The comparison is by
  // text: a position left out and one written as [0,0] give different keys, so both templates must
  // spell placements alike.
  const std::string here = path + "/" + object.value("name", "") + object.value("position", json::array()).dump() +
                           object.value("rotation", json(0)).dump() + object.value("scale", json::array()).dump();
  // The whole component is kept as the value, so size, kind and colour are compared too. Shapes
  // with the same key stay in the order they were found, which makes the drawing order within one
  // object count.
  for (const json& c : object.value("components", json::array()))
    if (c["type"] == "ShapeRenderer") out.emplace(here, c);
  for (const json& child : object.value("children", json::array())) collectShapes(child, here, out);
}

json readTemplate(const std::string& path) {
  std::ifstream file(contentDir() / "resources" / (path + ".json"));
  return json::parse(file);
}

TEST(ShopModels, EachDisplayModelIsDrawnExactlyLikeTheVehicleItSells) {
  for (int n = 0; n <= 5; ++n) {
    SCOPED_TRACE(n);
    json drivable = readTemplate("PlayerVip/playervip" + std::to_string(n));
    json display = readTemplate("Playerviplock/playerviplock" + std::to_string(n));
    // The display model's own first two children are its lock marker and its name plate.
    ASSERT_GE(display["children"].size(), 2u);
    // Removes the two parts that only the display model has. The check above must come first,
    // because erasing two children from a shorter list would run past its end.
    display["children"].erase(display["children"].begin(), display["children"].begin() + 2);
    std::multimap<std::string, json> sold, shown;
    // The roots differ by name only.
    drivable["name"] = display["name"];
    collectShapes(drivable, "", sold);
    collectShapes(display, "", shown);
    // Two empty collections are equal, so without this the comparison would pass for templates in
    // which no shape was found.
    EXPECT_FALSE(sold.empty());
    EXPECT_EQ(shown, sold);
  }
}

}  // namespace
