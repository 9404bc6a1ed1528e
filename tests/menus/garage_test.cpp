// The free vehicle garage, driven like a player: the six vehicles by name with wrap-around both
// ways, one display model at a time, the stored choice across a restart, play (stored choice,
// host event, a random survival level), back, rating, and stored numbers outside the catalogue.
#include "menus/garage.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "menus/practice_list.hpp"
#include "platform/core/engine.hpp"
#include "tests/menus/menus_content.hpp"
#include "tests/support/log_capture.hpp"

using namespace menustest;
using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

const char* kName = "GarageUI/NamePlate/txtNamePlayer";
const Strings kNames = {"小单车", "大摩托", "迷你奥迪", "黄金车", "运动轿车", "牵引车头"};

class GarageScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessStatics();
    h = std::make_unique<GameHarness>(settings());
  }
  // The garage starts (reads the stored choice, shows its model) on the frame after the load.
  void open() { h->run("load seleclvehice\nframes 1"); }
  int shownId() { return h->value("print field ShopFreeControler id").get<int>(); }
  std::string shownName() { return h->value(std::string("print text ") + kName).get<std::string>(); }
  // The objects of the scene that its file does not hold: the display models shown, by name.
  Strings displayModels() {
    std::set<std::string> fromFile;
    std::ifstream file(contentDir() / "scenes" / "seleclvehice.json");
    const json scene = json::parse(file);
    for (auto& o : scene["objects"]) fromFile.insert(o["name"].get<std::string>());
    Strings out;
    for (auto& root : h->engine().sceneRoots())
      if (!root->destroyed() && !fromFile.count(root->name())) out.push_back(root->name());
    return out;
  }
  // The root name a copy of display model n carries.
  static std::string model(int n) {
    std::ifstream file(contentDir() / "resources" / "PlayerFree" / ("playerfree" + std::to_string(n) + ".json"));
    return json::parse(file).value("name", "");
  }
  std::unique_ptr<GameHarness> h;
};

TEST_F(GarageScreen, AFreshStoreOpensOnTheSmallBicycleStandingOnItsSpot) {
  open();
  EXPECT_EQ(shownId(), 0);
  EXPECT_EQ(shownName(), "小单车");
  EXPECT_EQ(displayModels(), Strings{model(0)});
  EXPECT_EQ(h->value("print field ShopFreeControler InitCar")["path"], json(model(0)));
  const json spot = h->value("print object posCar")["position"];
  EXPECT_EQ(h->value("print object " + model(0))["position"], spot);
}

TEST_F(GarageScreen, NextAndPreviousWalkTheSixVehiclesAndWrapAroundBothWays) {
  open();
  for (int step = 1; step <= 7; ++step) {
    h->run("click GarageUI/ButtonNeck");
    const int expected = step % 6;
    EXPECT_EQ(shownId(), expected) << "after " << step << " presses of next";
    EXPECT_EQ(shownName(), kNames[expected]);
    EXPECT_EQ(displayModels(), Strings{model(expected)});
  }
  // Now on 1: back past 0 to the tractor unit, and on down.
  for (int expected : {0, 5, 4}) {
    h->run("click GarageUI/ButtonPrev");
    EXPECT_EQ(shownId(), expected);
    EXPECT_EQ(shownName(), kNames[expected]);
    EXPECT_EQ(displayModels(), Strings{model(expected)});
  }
  EXPECT_TRUE(clicks(*h).empty()) << "browsing reports nothing";
}

TEST_F(GarageScreen, OnlyPlayStoresTheChoiceAndTheGarageReopensOnItAfterARestart) {
  open();
  h->run("click GarageUI/ButtonNeck\nclick GarageUI/ButtonNeck\nclick GarageUI/btnBackMenu");
  EXPECT_EQ(requestedScene(*h), "menu");
  EXPECT_EQ(h->value("print pref-int saveplayer"), json(0)) << "browsing alone stores nothing";
  open();
  EXPECT_EQ(shownId(), 0);

  h->run("click GarageUI/ButtonPrev\nclick GarageUI/ButtonPrev");  // 5, then 4
  h->clearEvents();
  h->run("click GarageUI/btnPlay");
  EXPECT_EQ(h->value("print pref-int saveplayer"), json(4));
  EXPECT_EQ(h->value("print static ShopFreeControler.sendIdPlayer"), json(4));
  EXPECT_EQ(clicks(*h), Strings{"ClickButtonPlay"});

  h->restart();
  open();
  EXPECT_EQ(shownId(), 4);
  EXPECT_EQ(shownName(), "运动轿车");
  EXPECT_EQ(displayModels(), Strings{model(4)});
}

TEST_F(GarageScreen, PlayAlwaysAsksForASurvivalLevelFromOneToThirty) {
  std::set<std::string> asked;
  for (int run = 0; run < 60; ++run) {
    open();
    h->clearEvents();
    h->run("click GarageUI/btnPlay");
    const std::string scene = requestedScene(*h);
    ASSERT_EQ(scene.rfind("lv", 0), 0u) << scene;
    const int n = std::stoi(scene.substr(2));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 30);
    EXPECT_EQ(scene, "lv" + std::to_string(n)) << "plain decimal";
    asked.insert(scene);
    // A level not made yet is a logged error, and the garage stays open.
    if (!sceneExists(scene)) {
      EXPECT_EQ(h->value("print state")["scene"], "seleclvehice");
    }
  }
  EXPECT_GT(asked.size(), 10u) << "the level is drawn at random";
}

TEST_F(GarageScreen, BackReturnsToTheMenuAndRateOpensTheStorePageUnreported) {
  open();
  h->run("click GarageUI/ButtonRate");
  Strings urls;
  for (auto& e : h->events())
    if (e["event"] == "url") urls.push_back(e["url"]);
  EXPECT_EQ(urls, Strings{"https://play.google.com/store/apps/details?id=org.stickdrive.game"});
  EXPECT_TRUE(clicks(*h).empty());
  h->run("call ShopFreeControler ButtonVideoAds\nclick GarageUI/btnBackMenu");
  EXPECT_EQ(clicks(*h), Strings{"ClickBackToSelectModel"});
  EXPECT_EQ(h->value("print state")["scene"], "menu");
}

TEST_F(GarageScreen, EveryCatalogueNumberHasItsNameAndAnyOtherIsTheMonsterTruck) {
  const Strings all = {"小单车",     "大摩托",     "迷你奥迪",   "黄金车",   "运动轿车",   "牵引车头",
                       "子弹头火箭", "炸弹机器车", "急速小四轮", "龙头四轮", "煤气罐四轮", "悍马"};
  for (int n = 0; n < 12; ++n) EXPECT_EQ(Garage::vehicleName(n), all[n]) << n;
  for (int n : {12, 13, 99, -1, -100}) EXPECT_STREQ(Garage::vehicleName(n), "怪物卡车") << n;
}

TEST_F(GarageScreen, AStoredNumberOutsideTheCatalogueIsReportedAndBrowsingRecovers) {
  struct Case {
    int stored;
    const char* name;
    int afterNext, afterPrev;  // from the stored number
  };
  const Case cases[] = {
      {9, "龙头四轮", 0, 8},  // above the catalogue: next wraps to the first vehicle
      {12, "怪物卡车", 0, 11},
      {-3, "怪物卡车", 0, 5},  // a damaged store: the arrows still lead back into the catalogue
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    for (const bool next : {true, false}) {
      h->run("pref set-int saveplayer " + std::to_string(c.stored));
      h->clearEvents();
      open();
      EXPECT_EQ(shownId(), c.stored);
      EXPECT_EQ(shownName(), c.name);
      EXPECT_TRUE(displayModels().empty());
      bool reported = false;
      for (const std::string& line : h->logLines())
        reported |= line.find("PlayerFree/playerfree" + std::to_string(c.stored)) != std::string::npos;
      EXPECT_TRUE(reported) << "the missing display model is named in the log";

      h->run(next ? "click GarageUI/ButtonNeck" : "click GarageUI/ButtonPrev");
      EXPECT_EQ(shownId(), next ? c.afterNext : c.afterPrev);
    }
  }
}

TEST_F(GarageScreen, AGarageWithMoreVehiclesWrapsAtItsOwnLastNumber) {
  open();
  h->run("pref set-int saveplayer 0");
  auto* garage = h->engine().findFirst<Garage>();
  ASSERT_NE(garage, nullptr);
  garage->highestNumber = 13;
  h->run("call ShopFreeControler ButtonPrev");
  EXPECT_EQ(shownId(), 13);
  EXPECT_EQ(shownName(), "怪物卡车");
  h->run("call ShopFreeControler ButtonNeck");
  EXPECT_EQ(shownId(), 0);
  EXPECT_EQ(shownName(), "小单车");
}

// The practice list shows the won survival levels only, each with its best time, and says so when
// there is none; a tile drives its level again with the vehicle the garage shows, and a level that
// was never won (a binding from elsewhere) is refused with a word in the log.
TEST_F(GarageScreen, ThePracticeListOffersTheWonLevelsWithTheirBestTimes) {
  open();
  h->run("click GarageUI/btnPractice");
  EXPECT_TRUE(h->active("GarageUI/PanelPractice"));
  EXPECT_TRUE(h->active("GarageUI/PanelPractice/Card/lbEmpty")) << "nothing won yet";
  for (int n = 1; n <= 30; ++n)
    EXPECT_FALSE(h->active("GarageUI/PanelPractice/Card/Tiles/lv" + std::to_string(n))) << n;
  h->run("click GarageUI/PanelPractice/Card/btnClose");
  EXPECT_FALSE(h->active("GarageUI/PanelPractice"));

  h->run("pref set-float stickdrive.best.lv4 23.5\npref set-float stickdrive.best.lv27 61.25");
  h->run("click GarageUI/btnPractice");
  EXPECT_FALSE(h->active("GarageUI/PanelPractice/Card/lbEmpty"));
  Strings shown;
  for (int n = 1; n <= 30; ++n)
    if (h->active("GarageUI/PanelPractice/Card/Tiles/lv" + std::to_string(n)))
      shown.push_back("lv" + std::to_string(n));
  EXPECT_EQ(shown, (Strings{"lv4", "lv27"}));
  EXPECT_EQ(h->value("print text GarageUI/PanelPractice/Card/Tiles/lv27/Best"), "最佳 61.25 秒");
  EXPECT_EQ(h->value("print text GarageUI/PanelPractice/Card/Tiles/lv4/Name"), "第 4 关");

  auto* list = h->engine().findFirst<PracticeList>();
  ASSERT_NE(list, nullptr);
  {
    LogCapture log;
    list->play(9);
    h->run("frames 1");
    EXPECT_TRUE(log.contains("\"lv9\" is not a won survival level"));
  }
  EXPECT_EQ(h->scene(), "seleclvehice");

  h->run("click GarageUI/PanelPractice/Card/btnClose\nclick GarageUI/ButtonNeck\nclick GarageUI/ButtonNeck");
  ASSERT_EQ(shownId(), 2);
  h->clearEvents();
  h->run("click GarageUI/btnPractice\nclick GarageUI/PanelPractice/Card/Tiles/lv27\nframes 1");
  EXPECT_EQ(h->scene(), "lv27");
  EXPECT_EQ(ProcessStatics::survivalVehicle, 2);
  EXPECT_EQ(h->value("print pref-int saveplayer"), 2);
  EXPECT_EQ(h->hostMessages(), Strings{"ClickButtonPlay"});
}

}  // namespace
