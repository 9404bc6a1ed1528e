// Coin packs: each pack button requests its own advert kind, and each grant of that kind pays the
// pack's coins into the stored balance.
#include "menus/coin_packs.hpp"

#include <gtest/gtest.h>

#include "tests/services/services_content.hpp"

using nlohmann::json;

namespace {

// Builds a shop canvas from JSON, presses its pack buttons through harness commands and reads back
// the host messages and the stored balance. The fixture opens the home scene first, because that
// one carries the manager the buttons rely on, and then loads the shop. A press only sends a
// request; coins arrive when a test plays the host's reply with the same text, so each test sets
// its own order of presses, grants and scene changes.
const int kPacks[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};

// Each button finds its own handler by the path "Canvas/" plus its name, so the object's name,
// btnGetCoin and the onClick target must stay in step. Index -1 gives the path "Canvas/Pack-1".
json packButtons() {
  json children = json::array();
  for (int i : kPacks) {
    const std::string name = "Pack" + std::to_string(i);
    children.push_back(
        {{"name", name},
         {"components", json::array({{{"type", "Image"}},
                                     {{"type", "ButtonGetCoinInApp"}, {"index", i}, {"btnGetCoin", "Canvas/" + name}},
                                     {{"type", "Button"},
                                      {"onClick", json::array({{{"target", "Canvas/" + name},
                                                                {"type", "ButtonGetCoinInApp"},
                                                                {"method", "_OnClick"}}})}}})}});
  }
  // No services object is placed here, so a game that starts directly in this scene has no
  // manager.
  return json::array(
      {ServicesContent::eventSystem(),
       {{"name", "Canvas"}, {"components", json::array({{{"type", "Canvas"}}})}, {"children", children}}});
}

// Reads the stored preference instead of a component, so it works in whatever scene is loaded. A
// balance that was never set reads as 0.
int coins(GameHarness& h) {
  return h.value("print pref-int 硬币").get<int>();
}

class CoinPackButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    content.scene("home", json::array({ServicesContent::services()}));
    content.scene("shop", packButtons());  // the manager comes along from the menu
    content.scene("away", json::array());
  }
  // The menu first (which brings the manager), then the shop with the pack buttons.
  GameHarness& open(int balance) {
    // A second call would replace the game, and references from the first call would then dangle.
    h = std::make_unique<GameHarness>(content.settings("home"));
    h->run("pref set-int 硬币 " + std::to_string(balance) + "\nload shop");
    // Drops what the start and the shop load reported, so a test sees only what its own commands
    // cause.
    h->clearEvents();
    return *h;
  }
  ServicesContent content;
  // Declared after content, so the game is destroyed before the content it was started from.
  std::unique_ptr<GameHarness> h;
};

// One row of the table: the index the button carries, the text that follows "Reward" in the host
// message, and the coins a grant adds, with 0 for an index that has no pack.
struct Pack {
  int index;
  const char* kind;
  int pays;
};

class CoinPackTable : public CoinPackButtons, public ::testing::WithParamInterface<Pack> {};

TEST_P(CoinPackTable, RequestsItsKindAndPaysOnlyWhenGranted) {
  const Pack p = GetParam();
  GameHarness& g = open(120);
  g.run("click Canvas/Pack" + std::to_string(p.index));
  // Nothing but the request at press time: no UI event, no sound, no coins yet.
  EXPECT_EQ(g.hostMessages(), (std::vector<std::string>{std::string("Reward") + p.kind}));
  // Other event types are let through; only a sound fails the test.
  for (auto& e : g.events()) EXPECT_NE(e["event"], "sound");
  EXPECT_EQ(coins(g), 120);
  // The reply repeats the request's text. For pack 0 the balance goes from 120 to 5120; for pack 7
  // it stays at 120.
  g.run(std::string("host Reward") + p.kind);
  EXPECT_EQ(coins(g), 120 + p.pays);
}

INSTANTIATE_TEST_SUITE_P(Packs, CoinPackTable,
                         ::testing::Values(Pack{0, "GetCoin0", 5000}, Pack{1, "GetCoin1", 12000},
                                           Pack{2, "GetCoin2", 25000}, Pack{3, "GetCoin3", 50000},
                                           Pack{4, "GetCoin4", 150000}, Pack{5, "GetCoin5", 350000},
                                           Pack{6, "GetCoin6", 999999},
                                           // Outside the table: still asks, pays nothing.
                                           Pack{7, "GetCoin7", 0}, Pack{-1, "GetCoin-1", 0}),
                         [](const auto& row) {
                           // Test names may not contain a minus sign, so index -1 is spelled out.
                           return row.param.index < 0 ? std::string("Minus1")
                                                      : "Pack" + std::to_string(row.param.index);
                         });

TEST_F(CoinPackButtons, EveryGrantOfAKindPaysAgain) {
  GameHarness& g = open(0);
  // One press and two replies: a grant does not use up the request, so the total is 1999998.
  g.run("click Canvas/Pack6\nhost RewardGetCoin6\nhost RewardGetCoin6");
  EXPECT_EQ(coins(g), 2 * 999999);
}

TEST_F(CoinPackButtons, TwoPacksRequestedBeforeAnyGrantEachPayTheirOwn) {
  GameHarness& g = open(120);
  g.run("click Canvas/Pack2\nclick Canvas/Pack5");
  EXPECT_EQ(g.hostMessages(), (std::vector<std::string>{"RewardGetCoin2", "RewardGetCoin5"}));
  // The grants come in the opposite order to the presses. Each is matched by its kind, giving
  // 350120 first and 375120 after the second.
  g.run("host RewardGetCoin5");
  EXPECT_EQ(coins(g), 120 + 350000);
  g.run("host RewardGetCoin2");
  EXPECT_EQ(coins(g), 120 + 350000 + 25000);
}

TEST_F(CoinPackButtons, AGrantAddsToWhateverTheBalanceIsThen) {
  GameHarness& g = open(120);
  // The balance changes between press and grant. The result is 40 + 5000, not 120 + 5000, so the
  // sum is taken from the balance at grant time.
  g.run("click Canvas/Pack0\npref set-int 硬币 40\nhost RewardGetCoin0");
  EXPECT_EQ(coins(g), 5040);
}

TEST_F(CoinPackButtons, TheBalanceHoldsAtTheLargestStorableValueInsteadOfTurningNegative) {
  GameHarness& g = open(2147000000);
  // 2147000000 + 999999 is 516352 above the largest 32-bit signed value, so the sum has to stop at
  // 2147483647. The second grant starts from that limit and must not move it.
  g.run("click Canvas/Pack6\nhost RewardGetCoin6");
  EXPECT_EQ(coins(g), 2147483647);
  g.run("host RewardGetCoin6");
  EXPECT_EQ(coins(g), 2147483647);
}

TEST_F(CoinPackButtons, TheGrantStillPaysAfterTheShopIsLeft) {
  GameHarness& g = open(120);
  // The away scene is empty, so the button is gone when the reply comes. The payment must not
  // depend on anything that lives in the shop.
  g.run("click Canvas/Pack3\nload away\nhost RewardGetCoin3");
  EXPECT_EQ(coins(g), 120 + 50000);
}

TEST_F(CoinPackButtons, WithoutAManagerAPackButtonDoesNothing) {
  GameHarness g(content.settings("shop"));
  g.run("click Canvas/Pack0\nhost RewardGetCoin0");
  EXPECT_EQ(g.value("print static InAppManager.Instance"), nullptr);
  EXPECT_EQ(g.hostMessages(), std::vector<std::string>{});
  EXPECT_EQ(coins(g), 0);
}

TEST_F(CoinPackButtons, OfTwoManagersTheFirstCreatedServesAndTheSecondStaysUnused) {
  content.scene("two", json::parse(R"([
    {"name": "First", "components": [{"type": "InAppManager"}]},
    {"name": "Second", "components": [{"type": "InAppManager"}]}
  ])"));
  GameHarness g(content.settings("two"));
  EXPECT_EQ(g.value("print static InAppManager.Instance"), "First");
  ASSERT_NE(g.engine().findByPath("Second"), nullptr);
  // The second object still has its component while its own scene is loaded; it is merely not the
  // instance.
  EXPECT_NE(g.engine().findByPath("Second")->getComponent<CoinPacks>(), nullptr);
  g.run("frames 5\nload shop");
  EXPECT_EQ(g.value("print static InAppManager.Instance"), "First");
  EXPECT_EQ(g.engine().findByPath("Second"), nullptr) << "the unused copy goes with its scene";
  // The balance starts at 0, so 12000 rather than 24000 shows that just one manager paid.
  g.run("click Canvas/Pack1\nhost RewardGetCoin1");
  EXPECT_EQ(coins(g), 12000);
}

TEST_F(CoinPackButtons, AnAdvertOfNoKindIsRefused) {
  GameHarness& g = open(120);
  bool ran = false;
  // The callback sets a flag, so a grant that got through would show even if it paid no coins.
  g.runtime().host().requestRewardedAd("", [&ran] { ran = true; });
  g.run("host Reward\nframes 1");
  EXPECT_FALSE(ran);
  EXPECT_TRUE(g.hostMessages().empty());
  const auto lines = g.logLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "广告类型为空!"), lines.end());
  EXPECT_EQ(coins(g), 120);
}

TEST(CoinPackTableInCode, PackSixPaysNineHundredNinetyNineThousandNineHundredNinetyNine) {
  EXPECT_EQ(CoinPacks::coinsOfPack(6), 999999);
  // An index without a pack gives no value rather than 0, a difference the button tests above
  // cannot see.
  EXPECT_EQ(CoinPacks::coinsOfPack(7), std::nullopt);
  EXPECT_EQ(CoinPacks::coinsOfPack(-1), std::nullopt);
}

}  // namespace
