// The main menu, driven like a player: the mode panel's memory within one process, the three mode
// buttons (mode, shop route, host events, next screen), the sound toggle and its stored switch
// across restarts, the store rating and the quit confirmation.
#include <gtest/gtest.h>

#include "foundation/game_mode.hpp"
#include "match/panel_set.hpp"
#include "menus/main_menu.hpp"
#include "platform/host/host_bridge.hpp"
#include "platform/ui/ui_image.hpp"
#include "tests/menus/menus_content.hpp"

using namespace menustest;
using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

// The menu starts (hides or shows its panels) on the frame after the load.
const char* kOpen = "load menu\nframes 1";
const char* kModePanel = "MenuUI/PanelGameMode";
const char* kQuitPanel = "MenuUI/PanelQuit";
const char* kModes = "MenuUI/PanelGameMode/Card/";
const char* kToggle = "MenuUI/BottomBar/btnVolume";
const std::string kStorePage = "https://play.google.com/store/apps/details?id=org.stickdrive.game";

class Menu : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProcessStatics();
    h = std::make_unique<GameHarness>(settings());
    h->run(kOpen);
  }
  GameHarness& game() { return *h; }
  bool active(const std::string& path) { return h->value("print active " + path).get<bool>(); }
  GameMode mode() { return PanelSet::findOrCreate()->getGameMode(); }
  engine::UiIcon toggleIcon() { return h->engine().findByPath(kToggle)->getComponent<engine::UiImage>()->icon; }
  std::vector<std::string> urls() {
    std::vector<std::string> out;
    for (auto& e : h->events())
      if (e["event"] == "url") out.push_back(e["url"]);
    return out;
  }
  // The events of kinds url, quit and host clicks, in the order they happened.
  std::vector<std::string> outcomes() {
    std::vector<std::string> out;
    for (auto& e : h->events()) {
      if (e["event"] == "url") out.push_back("url " + e["url"].get<std::string>());
      if (e["event"] == "quit") out.push_back("quit");
      if (e["event"] == "host" && e["text"].get<std::string>().rfind("Click", 0) == 0) out.push_back(e["text"]);
    }
    return out;
  }
  std::unique_ptr<GameHarness> h;
};

TEST_F(Menu, OpensWithoutTheModePanelUntilAModeWasChosenInThisProcess) {
  EXPECT_FALSE(active(kModePanel));
  EXPECT_FALSE(active(kQuitPanel));

  h->run(std::string("click MenuUI/btnPlay"));
  EXPECT_TRUE(active(kModePanel));
  h->run(std::string("click ") + kModes + "btnBackHideGameMode");
  EXPECT_FALSE(active(kModePanel));
  EXPECT_EQ(clicks(*h), (Strings{"ClickStartGame", "ClickBackToStartGame"}));

  // Coming back without a choice: still closed.
  h->run(kOpen);
  EXPECT_FALSE(active(kModePanel));
  EXPECT_EQ(h->value("print static Menucontroler.checkPanelGamemode"), json(0));

  // Any mode remembers it for the rest of the process, whichever screen leads back to the menu.
  h->run("click MenuUI/btnPlay");
  h->run(std::string("click ") + kModes + "btnSurvivalRacingGame");
  EXPECT_EQ(h->value("print static Menucontroler.checkPanelGamemode"), json(1));
  h->run("load seleclvehice\nframes 1");
  h->run(kOpen);
  EXPECT_TRUE(active(kModePanel));
  h->run(std::string("click ") + kModes + "btnBackHideGameMode");
  h->run(kOpen);
  EXPECT_TRUE(active(kModePanel)) << "hiding the panel does not forget the choice";
}

TEST_F(Menu, EachModeButtonRecordsItsModeAndRouteAndOpensItsScreen) {
  struct Case {
    const char* button;
    GameMode mode;
    int killerBefore, killerAfter;
    const char* event;
    const char* scene;
  };
  const Case cases[] = {
      // Survival leaves the shop's route alone: chosen after killer mode, it stays 1.
      {"btnSurvivalRacingGame", GameMode::Survival, 1, 1, "ClickbtnSurvivalRacingGame", "seleclvehice"},
      {"btnSurvivalRacingGame", GameMode::Survival, 0, 0, "ClickbtnSurvivalRacingGame", "seleclvehice"},
      {"btnKillerMode", GameMode::Killer, 0, 1, "ClickbtnKillerMode", "carshop"},
      {"btnRacingBonus", GameMode::Bonus, 1, 0, "ClickbtnRacingBonus", "carshop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    resetProcessStatics();
    h = std::make_unique<GameHarness>(settings());
    h->run(kOpen);
    h->run("click MenuUI/btnPlay");
    ProcessStatics::killerMode = c.killerBefore;
    h->clearEvents();

    h->run(std::string("click ") + kModes + c.button);
    EXPECT_EQ(mode(), c.mode);
    EXPECT_EQ(h->value("print static Menucontroler.idKillerMode"), json(c.killerAfter));
    EXPECT_EQ(h->value("print static Menucontroler.checkPanelGamemode"), json(1));
    EXPECT_EQ(clicks(*h), Strings{c.event});
    EXPECT_EQ(requestedScene(*h), c.scene);
    // A screen that is not built yet is a logged error, and the menu stays usable.
    if (!sceneExists(c.scene)) {
      EXPECT_EQ(h->value("print state")["scene"], "menu");
      EXPECT_TRUE(active(kModePanel));
    }
  }
}

TEST_F(Menu, RacingBonusRecordsTheModeBeforeItReportsTheOtherTwoReportFirst) {
  // A bridge of our own, to see which mode the panel set holds at the moment each report goes out.
  std::vector<std::pair<std::string, GameMode>> seen;
  engine::HostBridge bridge(std::make_unique<engine::CallbackHostTransport>(
      [&](std::string_view text) { seen.emplace_back(std::string(text), mode()); }));
  h->engine().provide<engine::HostBridge>(&bridge);

  h->run("click MenuUI/btnPlay");
  h->run(std::string("click ") + kModes + "btnRacingBonus");
  h->run(kOpen);
  h->run(std::string("click ") + kModes + "btnKillerMode");
  h->run(kOpen);
  h->run(std::string("click ") + kModes + "btnSurvivalRacingGame");
  h->engine().provide<engine::HostBridge>(&h->runtime().host());

  std::vector<std::pair<std::string, GameMode>> modeChoices;
  for (auto& s : seen)
    if (s.first != "ClickStartGame" && s.first.rfind("Click", 0) == 0) modeChoices.push_back(s);
  EXPECT_EQ(modeChoices, (std::vector<std::pair<std::string, GameMode>>{
                             {"ClickbtnRacingBonus", GameMode::Bonus},  // already written
                             {"ClickbtnKillerMode", GameMode::Bonus},   // still the earlier mode
                             {"ClickbtnSurvivalRacingGame", GameMode::Killer},
                         }));
  EXPECT_EQ(mode(), GameMode::Survival);
}

TEST_F(Menu, TheSoundToggleReportsItsStateBeforeThePressAndStoresTheSwitch) {
  auto& audio = h->runtime().audio();
  EXPECT_FALSE(audio.paused());
  EXPECT_EQ(toggleIcon(), engine::UiIcon::SoundOn);

  h->run(std::string("click ") + kToggle);
  EXPECT_EQ(h->value("print pref-int 音乐"), json(1));
  EXPECT_TRUE(audio.paused());
  EXPECT_EQ(audio.volume(), 0.0f);
  EXPECT_EQ(toggleIcon(), engine::UiIcon::SoundOff);

  h->run(std::string("click ") + kToggle);
  EXPECT_EQ(h->value("print pref-int 音乐"), json(0));
  EXPECT_FALSE(audio.paused());
  EXPECT_EQ(audio.volume(), 1.0f);
  EXPECT_EQ(toggleIcon(), engine::UiIcon::SoundOn);
  EXPECT_EQ(clicks(*h), (Strings{"ClickVolumeFalse", "ClickVolumeTrue"}));
}

TEST_F(Menu, SoundSwitchedOffHoldsAcrossARestartAndTheFirstPressKeepsItOff) {
  h->run(std::string("click ") + kToggle);
  h->restart();
  auto& audio = h->runtime().audio();
  h->run(kOpen);
  EXPECT_TRUE(audio.paused());
  EXPECT_EQ(audio.volume(), 0.0f);
  EXPECT_EQ(toggleIcon(), engine::UiIcon::SoundOff);

  // A new menu's toggle starts from "on", so its first press switches off what is already off.
  h->clearEvents();
  h->run(std::string("click ") + kToggle);
  EXPECT_EQ(h->value("print pref-int 音乐"), json(1));
  EXPECT_TRUE(audio.paused());
  h->run(std::string("click ") + kToggle);
  EXPECT_EQ(h->value("print pref-int 音乐"), json(0));
  EXPECT_FALSE(audio.paused());
  EXPECT_EQ(clicks(*h), (Strings{"ClickVolumeFalse", "ClickVolumeTrue"}));

  // And on stays on after the next restart.
  h->restart();
  h->run(kOpen);
  EXPECT_FALSE(h->runtime().audio().paused());
  EXPECT_EQ(h->runtime().audio().volume(), 1.0f);
}

TEST_F(Menu, TheStoredSwitchIsAppliedEveryFrameOnlyOneMeansOff) {
  struct Case {
    const char* stored;  // a pref command, or "" for an absent key
    bool off;
  };
  const Case cases[] = {{"", false},
                        {"pref set-int 音乐 0", false},
                        {"pref set-int 音乐 1", true},
                        {"pref set-int 音乐 2", false},
                        {"pref set-int 音乐 -1", false}};
  auto& audio = h->runtime().audio();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Written behind the menu's back while it is open: the next frame shows it.
    h->run(std::string(c.stored) + "\nframes 1");
    EXPECT_EQ(audio.paused(), c.off);
    EXPECT_EQ(audio.volume(), c.off ? 0.0f : 1.0f);
    EXPECT_EQ(toggleIcon(), c.off ? engine::UiIcon::SoundOff : engine::UiIcon::SoundOn);
  }
}

TEST_F(Menu, RateOpensTheStorePageAndTheLeaderboardSaysItIsNotHere) {
  h->run("click MenuUI/BottomBar/btnRateSlot/btnRate");
  EXPECT_EQ(urls(), Strings{kStorePage});
  EXPECT_TRUE(clicks(*h).empty()) << "rating is not reported to the host";

  h->clearEvents();
  h->run("click MenuUI/BottomBar/btnLeaderBoardSlot/btnLeaderBoard\nframes 2");
  EXPECT_TRUE(outcomes().empty());
  EXPECT_EQ(h->value("print state")["scene"], "menu");
  EXPECT_FALSE(active(kModePanel));
  EXPECT_FALSE(active(kQuitPanel));
  int notices = 0;
  for (auto& e : h->events())
    if (e["event"] == "notice" && e["text"] == "这里无法查看排行榜") ++notices;
  EXPECT_EQ(notices, 1) << "the player is told, once for the press";
}

TEST_F(Menu, TheStorePageFollowsTheApplicationsOwnIdentity) {
  h->engine().app().setStoreHost("store.example.org");
  h->engine().app().setPackageId("com.example.car_game");
  h->run("call Menucontroler btnRate");
  h->engine().app().setPackageId("odd id&x=1");
  h->run("call Menucontroler btnRate");
  EXPECT_EQ(urls(), (Strings{"https://store.example.org/store/apps/details?id=com.example.car_game",
                             "https://store.example.org/store/apps/details?id=odd%20id%26x%3D1"}));
}

TEST_F(Menu, QuitAsksFirstEscapeAsksTooAndCloseChangesItsMind) {
  h->run("click MenuUI/BottomBar/btnQuitSlot/btnQuit");
  EXPECT_TRUE(active(kQuitPanel));
  h->run("click MenuUI/PanelQuit/Card/btnCloseQuit");
  EXPECT_FALSE(active(kQuitPanel));

  h->run("key down escape\nframes 2\nkey up escape\nframes 1");
  EXPECT_TRUE(active(kQuitPanel));
  h->run("click MenuUI/PanelQuit/Card/btnCloseQuit\nframes 2");
  EXPECT_FALSE(active(kQuitPanel)) << "with Escape released the panel stays closed";
  EXPECT_TRUE(outcomes().empty());
}

TEST_F(Menu, QuitYesOpensTheStorePageThenQuitsNoJustQuits) {
  h->run("click MenuUI/BottomBar/btnQuitSlot/btnQuit\nclick MenuUI/PanelQuit/Card/btnYes");
  EXPECT_EQ(outcomes(), (Strings{"url " + kStorePage, "quit"}));

  h = std::make_unique<GameHarness>(settings());
  h->run(kOpen);
  h->run("click MenuUI/BottomBar/btnQuitSlot/btnQuit\nclick MenuUI/PanelQuit/Card/btnNo");
  EXPECT_EQ(outcomes(), Strings{"quit"});
}

}  // namespace
