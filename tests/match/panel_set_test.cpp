// The shared result and pause panels: the packaged panel set and its paths, which buttons stay
// wired after each configuration and mode change, the x2-coins button, the host reports, the one
// panel set across scene changes, a scene that brings its own, and broken panel content.
#include "match/panel_set.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/core/engine.hpp"
#include "platform/fx/animator.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "tests/match/match_content.hpp"

using namespace matchtest;
using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

// The ten buttons that take actions from code, below the panel set's root.
const Strings kActionButtons = {"PanelWin/panelimg/btnMenu",    "PanelWin/panelimg/btnNext",
                                "PanePause/panelimg/btnPlay",   "PanePause/panelimg/btnTry",
                                "PanePause/panelimg/btnHome",   "PanelOver/panelimg/btnMenu",
                                "PanelOver/panelimg/btnTry",    "PanelWinGame/panelimg/btnLevel",
                                "PanelWinGame/panelimg/btnTry", "PanelWinGame/panelimg/btnX2Coins"};

engine::GameObject* at(GameHarness& h, const std::string& path) {
  engine::GameObject* o = h.engine().findByPath(path);
  EXPECT_NE(o, nullptr) << "no object at " << path;
  return o;
}

engine::Button* button(GameHarness& h, const std::string& path) {
  engine::GameObject* o = at(h, path);
  return o ? o->getComponent<engine::Button>() : nullptr;
}

std::string text(GameHarness& h, const std::string& path) {
  return h.value("print text " + path).get<std::string>();
}

// Host messages sent since the events were last cleared (a command collects the latest).
Strings hostSince(GameHarness& h) {
  h.run("frames 0");
  return h.hostMessages();
}

// A panel set for a scene: the game's own, under another root name (so that a copy of the
// template would be told apart from it).
json scenePanelSet(const std::string& rootName) {
  std::ifstream in(std::string(STICKDRIVE_CONTENT_DIR) + "/resources/Canvas.json");
  std::string textOf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t at = 0; (at = textOf.find("\"Canvas/", at)) != std::string::npos;)
    textOf.replace(at, 8, "\"" + rootName + "/");
  json set = json::parse(textOf);
  set["name"] = rootName;
  return set;
}

class Panels : public ::testing::Test {
 public:
  void SetUp() override {
    content.copyFromGame("resources/Canvas.json");
    content.scene("arena", plainScene());
    content.scene("arena2", plainScene());
    h = startGame(content, "arena");
    panels = PanelSet::findOrCreate();
    ASSERT_NE(panels, nullptr);
    h->clearEvents();
  }

  PanelSet::Action act(const std::string& name) {
    return [this, name] { ran.push_back(name); };
  }
  std::size_t listeners(const std::string& relative) {
    engine::Button* b = button(*h, "Canvas/" + relative);
    return b ? b->codeListenerCount() : 0;
  }

  ContentFolder content{"match"};
  std::unique_ptr<GameHarness> h;
  PanelSet* panels = nullptr;
  Strings ran;
};

TEST(PanelTemplate, CarriesEveryPathWithItsElementAndStartsWithTheRewardNoticeHidden) {
  GameHarness h;  // the real content; no scene needed for the panel set to be made
  // Reading the mode for tools does not make the panel set.
  EXPECT_EQ(h.value("print static CanvasPanelSingle.GameMode"), "None");
  EXPECT_TRUE(h.engine().findAll<PanelSet>().empty());
  PanelSet* panels = PanelSet::findOrCreate();
  ASSERT_NE(panels, nullptr);
  engine::GameObject& root = panels->gameObject();
  EXPECT_EQ(root.name(), "Canvas");
  EXPECT_EQ(root.parent(), nullptr);

  struct Element {
    const char* path;
    bool isButton;  // else a text label
  };
  const Element elements[] = {{"PanelRewarded/panelimg/iconcoins/txtRewars", false},
                              {"PanelWinGame/panelimg/btnLevel", true},
                              {"PanelWinGame/panelimg/btnTry", true},
                              {"PanelWinGame/panelimg/btnX2Coins", true},
                              {"PanelWinGame/panelimg/txtScore", false},
                              {"PanelWinGame/panelimg/txtCoinCollect", false},
                              {"PanelWinGame/panelimg/txtHitBody", false},
                              {"PanelWinGame/panelimg/txtKill", false},
                              {"PanelWinGame/panelimg/txtXCoinbonus", false},
                              {"PanelWin/panelimg/btnMenu", true},
                              {"PanelWin/panelimg/btnNext", true},
                              {"PanelWin/panelimg/lbScore", false},
                              {"PanePause/panelimg/btnHome", true},
                              {"PanePause/panelimg/btnPlay", true},
                              {"PanePause/panelimg/btnTry", true},
                              {"PanelOver/panelimg/btnMenu", true},
                              {"PanelOver/panelimg/btnTry", true}};
  for (const Element& e : elements) {
    SCOPED_TRACE(e.path);
    engine::GameObject* o = root.find(e.path);
    ASSERT_NE(o, nullptr);
    if (e.isButton) {
      EXPECT_NE(o->getComponent<engine::Button>(), nullptr);
    } else {
      EXPECT_NE(o->getComponent<engine::Text>(), nullptr);
    }
  }
  for (const char* panel : {"PanelWin", "PanelOver", "PanePause", "PanelWinGame", "PanelRewarded"}) {
    SCOPED_TRACE(panel);
    engine::GameObject* p = root.find(panel);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->activeSelf(), std::string(panel) != "PanelRewarded");
    // Every panel pops in through its own animator, also with the game paused.
    EXPECT_NE(p->getComponent<engine::Animator>(), nullptr);
    EXPECT_NE(p->getComponent<engine::CanvasGroup>(), nullptr);
  }

  // A landscape phone layout drawn over every scene's own UI.
  auto* canvas = root.getComponent<engine::Canvas>();
  auto* scaler = root.getComponent<engine::CanvasScaler>();
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->referenceResolution.x, 1280);
  EXPECT_EQ(scaler->referenceResolution.y, 720);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);
  EXPECT_GT(canvas->sortOrder, 0);

  // The pause panel shows the keys: left arrow for gas, right arrow for brake.
  EXPECT_EQ(root.find("PanePause/panelimg/Keys/KeyGas")->getComponent<engine::UiImage>()->icon,
            engine::UiIcon::ArrowLeft);
  EXPECT_EQ(root.find("PanePause/panelimg/Keys/KeyBrake")->getComponent<engine::UiImage>()->icon,
            engine::UiIcon::ArrowRight);

  h.clearEvents();
  panels->init();
  for (const std::string& line : h.logLines()) EXPECT_EQ(line.find("panel set"), std::string::npos) << line;
  for (const char* panel : {"PanelWin", "PanelOver", "PanePause", "PanelWinGame", "PanelRewarded"})
    EXPECT_FALSE(root.find(panel)->activeSelf()) << panel;
}

// A win panel's records row holds the run's own measure (its time, or its kill score on a map), the
// record and the "新纪录!" mark, which sits beside the run's value that beat the record, between it and
// the replay button, and never by the lifetime score above.
TEST(PanelTemplate, TheNewRecordMarkSitsInTheRecordsRowBesideTheRunsValue) {
  GameHarness h;
  PanelSet* panels = PanelSet::findOrCreate();
  ASSERT_NE(panels, nullptr);
  struct Box {
    float x = 0, y = 0, left = 0, right = 0;
  };
  auto box = [&](const std::string& path) {
    engine::GameObject* o = panels->gameObject().find(path);
    auto* r = o ? o->getComponent<engine::RectTransform>() : nullptr;
    EXPECT_NE(r, nullptr) << path;
    if (!r) return Box{};
    return Box{r->anchoredPosition.x, r->anchoredPosition.y, r->anchoredPosition.x - r->sizeDelta.x / 2,
               r->anchoredPosition.x + r->sizeDelta.x / 2};
  };
  for (const char* panel : {"PanelWin", "PanelWinGame"}) {
    SCOPED_TRACE(panel);
    const std::string card = std::string(panel) + "/panelimg/";
    const Box mark = box(card + "lbNewRecord"), value = box(card + "lbRunTime"), replay = box(card + "btnReplay");
    EXPECT_EQ(mark.y, value.y);
    EXPECT_GE(mark.left, value.left);
    EXPECT_LE(mark.right, replay.left);
  }
}

TEST_F(Panels, EachConfigurationLeavesOnlyItsOwnButtonsWiredToTheGivenActions) {
  struct Case {
    const char* name;
    std::function<engine::GameObject*(Panels&)> configure;
    const char* panel;
    std::map<std::string, std::string> wired;  // button below the panel set → the action it runs
    Strings reported;
  };
  const Case cases[] = {
      {"fail",
       [](Panels& t) { return t.panels->configureFail(t.act("home"), t.act("try")); },
       "PanelOver",
       {{"PanelOver/panelimg/btnMenu", "home"}, {"PanelOver/panelimg/btnTry", "try"}},
       {"ClickGameFail"}},
      {"pause",
       [](Panels& t) { return t.panels->configurePause(t.act("play"), t.act("try"), t.act("home")); },
       "PanePause",
       {{"PanePause/panelimg/btnPlay", "play"},
        {"PanePause/panelimg/btnTry", "try"},
        {"PanePause/panelimg/btnHome", "home"}},
       {}},
      {"win",
       [](Panels& t) { return t.panels->configureSurvivalWin(t.act("home"), t.act("next"), "8"); },
       "PanelWin",
       {{"PanelWin/panelimg/btnMenu", "home"}, {"PanelWin/panelimg/btnNext", "next"}},
       {"ClickGameWin"}},
      {"killer win",
       [](Panels& t) {
         return t.panels->configureKillerWin(t.act("level"), t.act("try"), t.act("x2"), {"7", "12", "3", "2", "130"});
       },
       "PanelWinGame",
       {{"PanelWinGame/panelimg/btnLevel", "level"},
        {"PanelWinGame/panelimg/btnTry", "try"},
        {"PanelWinGame/panelimg/btnX2Coins", "x2"}},
       {"ClickGameWin"}},
      // Round again, so that the killer win's buttons are the ones to lose their actions.
      {"pause after the killer win",
       [](Panels& t) { return t.panels->configurePause(t.act("play"), t.act("try"), t.act("home")); },
       "PanePause",
       {{"PanePause/panelimg/btnPlay", "play"},
        {"PanePause/panelimg/btnTry", "try"},
        {"PanePause/panelimg/btnHome", "home"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h->clearEvents();
    c.configure(*this);
    EXPECT_EQ(hostSince(*h), c.reported);
    // Configuring the same panel again replaces its actions instead of adding to them.
    engine::GameObject* panel = c.configure(*this);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel, at(*h, std::string("Canvas/") + c.panel));
    EXPECT_FALSE(panel->activeSelf()) << "configuring never shows a panel";

    for (const std::string& b : kActionButtons) EXPECT_EQ(listeners(b), c.wired.count(b)) << b;

    panel->setActive(true);
    for (const auto& [b, action] : c.wired) {
      ran.clear();
      h->run("click Canvas/" + b);
      EXPECT_EQ(ran, Strings{action}) << b;
    }
    panel->setActive(false);
  }
}

TEST_F(Panels, WritingTheSameModeKeepsTheActionsAndADifferentOneDropsThemAll) {
  struct Case {
    GameMode before, written;
    bool kept;
  };
  const Case cases[] = {{GameMode::Killer, GameMode::Killer, true},
                        {GameMode::Killer, GameMode::Bonus, false},
                        {GameMode::Survival, GameMode::Survival, true},
                        {GameMode::Bonus, GameMode::None, false},
                        {GameMode::None, GameMode::Survival, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::FieldCodec<GameMode>::write(c.before).dump() + " then " +
                 engine::FieldCodec<GameMode>::write(c.written).dump());
    panels->setGameMode(c.before);
    panels->configurePause(act("play"), act("try"), act("home"));
    panels->setGameMode(c.written);
    EXPECT_EQ(panels->getGameMode(), c.written);
    EXPECT_EQ(h->value("print static CanvasPanelSingle.GameMode"), engine::FieldCodec<GameMode>::write(c.written));
    EXPECT_EQ(h->value("print field CanvasPanelSingle GameMode"), engine::FieldCodec<GameMode>::write(c.written));
    for (const char* b : {"PanePause/panelimg/btnPlay", "PanePause/panelimg/btnTry", "PanePause/panelimg/btnHome"})
      EXPECT_EQ(listeners(b), c.kept ? 1u : 0u) << b;
  }
}

TEST_F(Panels, TheRewardNoticeHidesTheX2ButtonAndTheNextKillerWinShowsItAgain) {
  const std::string x2 = "Canvas/PanelWinGame/panelimg/btnX2Coins";
  engine::GameObject* killerWin =
      panels->configureKillerWin(act("level"), act("try"), act("x2"), {"7", "12", "3", "2", "130"});
  killerWin->setActive(true);
  const Strings labels = {"txtScore", "txtCoinCollect", "txtHitBody", "txtKill", "txtXCoinbonus"};
  const Strings shown = {"7", "12", "3", "2", "130"};
  for (std::size_t i = 0; i < labels.size(); ++i)
    EXPECT_EQ(text(*h, "Canvas/PanelWinGame/panelimg/" + labels[i]), shown[i]) << labels[i];
  EXPECT_TRUE(h->active(x2));

  h->clearEvents();
  engine::GameObject* notice = panels->configureRewardNotice("260");
  EXPECT_EQ(notice, at(*h, "Canvas/PanelRewarded"));
  EXPECT_FALSE(notice->activeSelf()) << "the caller shows the notice";
  EXPECT_FALSE(h->active(x2));
  EXPECT_EQ(text(*h, "Canvas/PanelRewarded/panelimg/iconcoins/txtRewars"), "260");
  EXPECT_TRUE(hostSince(*h).empty());
  // The notice neither clears nor wires anything: the killer win keeps its actions.
  EXPECT_EQ(listeners("PanelWinGame/panelimg/btnLevel"), 1u);
  EXPECT_EQ(listeners("PanelWinGame/panelimg/btnX2Coins"), 1u);

  panels->configureKillerWin(act("level"), act("try"), act("x2"), {"8", "0", "0", "0", "0"});
  EXPECT_TRUE(h->active(x2));
  EXPECT_EQ(text(*h, "Canvas/PanelWinGame/panelimg/txtScore"), "8");
}

TEST_F(Panels, TheSurvivalWinShowsTheScore) {
  engine::GameObject* win = panels->configureSurvivalWin(act("home"), act("next"), "13");
  win->setActive(true);
  EXPECT_EQ(text(*h, "Canvas/PanelWin/panelimg/lbScore"), "13");
}

TEST_F(Panels, TheSamePanelSetLivesOnAcrossSceneLoadsWithItsModeAndActions) {
  panels->setGameMode(GameMode::Killer);
  engine::GameObject* pause = panels->configurePause(act("play"), act("try"), act("home"));
  pause->setActive(true);

  h->run("load arena2\nframes 1");
  ASSERT_EQ(h->engine().sceneName(), "arena2");
  EXPECT_EQ(PanelSet::findOrCreate(), panels);
  EXPECT_EQ(panels->getGameMode(), GameMode::Killer);
  EXPECT_EQ(h->engine().findAll<PanelSet>().size(), 1u);
  const auto& kept = h->engine().keptRoots();
  EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [&](auto& r) { return r.get() == &panels->gameObject(); }));
  // The new scene's start-up ran Init again: the panels are hidden, the actions and mode stay.
  EXPECT_FALSE(h->active("Canvas/PanePause"));
  EXPECT_EQ(listeners("PanePause/panelimg/btnPlay"), 1u);
  EXPECT_EQ(h->value("print static CanvasPanelSingle.GameMode"), "Killer");
}

TEST_F(Panels, ButtonHandlersBoundInContentSurviveTheClearing) {
  // The reward notice closes itself through its own button (bound in the template).
  panels->configurePause(act("play"), act("try"), act("home"));
  engine::GameObject* notice = panels->configureRewardNotice("40");
  panels->setGameMode(GameMode::Bonus);
  panels->configureFail(act("home"), act("try"));
  h->engine().setTimeScale(0);  // as after a killer win
  notice->setActive(true);
  h->run("frames 30");
  EXPECT_TRUE(h->active("Canvas/PanelRewarded"));
  h->run("click Canvas/PanelRewarded/panelimg/btnOk\nframes 30");
  EXPECT_FALSE(h->active("Canvas/PanelRewarded"));
}

TEST(PanelSetInAScene, IsUsedAsItIsAndTheTemplateIsNeverCopied) {
  ContentFolder content{"match"};  // no "Canvas" template at all: a copy would fail and say so
  json set = scenePanelSet("ScenePanels");
  // A handler bound in content on one of the ten buttons.
  for (auto& panel : set["children"])
    if (panel["name"] == "PanelWin")
      for (auto& card : panel["children"])
        for (auto& b : card["children"])
          if (b["name"] == "btnMenu")
            for (auto& c : b["components"])
              if (c["type"] == "Button")
                c["onClick"] = json::array({{{"target", "ScenePanels/PanelWin"},
                                             {"type", "AnimatorPopUpScript"},
                                             {"method", "disablePanel"}}});
  // The start-up component comes before the panel set in the file.
  json scene = json::parse(plainScene());
  scene["objects"].push_back(set);
  content.scene("held", scene.dump());
  content.scene("next", plainScene());
  auto h = startGame(content, "held");

  PanelSet* panels = PanelSet::findOrCreate();
  ASSERT_NE(panels, nullptr);
  EXPECT_EQ(panels->gameObject().name(), "ScenePanels");
  EXPECT_EQ(h->engine().findAll<PanelSet>().size(), 1u);
  for (const std::string& line : h->logLines()) EXPECT_EQ(line.find("could not be made"), std::string::npos) << line;
  EXPECT_FALSE(h->active("ScenePanels/PanelWin")) << "Init ran on the scene's panel set";

  int homes = 0;
  engine::GameObject* win = panels->configureSurvivalWin([&] { ++homes; }, [] {}, "3");
  win->setActive(true);
  h->run("click ScenePanels/PanelWin/panelimg/btnMenu");
  EXPECT_EQ(homes, 1);
  EXPECT_FALSE(h->active("ScenePanels/PanelWin")) << "the content-bound handler ran too";
  panels->configurePause([] {}, [] {}, [] {});
  EXPECT_EQ(button(*h, "ScenePanels/PanelWin/panelimg/btnMenu")->onClick.size(), 1u);

  // It lives on into the next scene, which has none of its own.
  h->run("load next\nframes 1");
  EXPECT_EQ(PanelSet::findOrCreate(), panels);
  EXPECT_EQ(h->engine().findAll<PanelSet>().size(), 1u);
}

TEST(BrokenPanelContent, AMissingElementIsNamedAndTheRestStillWorks) {
  ContentFolder content{"match"};
  json set = scenePanelSet("ScenePanels");
  for (auto& panel : set["children"])
    if (panel["name"] == "PanelWinGame")
      for (auto& card : panel["children"]) {
        auto& kids = card["children"];
        kids.erase(std::remove_if(kids.begin(), kids.end(), [](const json& k) { return k["name"] == "txtKill"; }),
                   kids.end());
      }
  json scene = json::parse(plainScene());
  scene["objects"].push_back(set);
  content.scene("held", scene.dump());
  auto h = startGame(content, "held");

  const Strings logs = h->logLines();
  EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) {
    return l.find("panel set: no object \"ScenePanels/PanelWinGame/panelimg/txtKill\"") != std::string::npos;
  }));
  PanelSet* panels = PanelSet::findOrCreate();
  engine::GameObject* win = panels->configureKillerWin([] {}, [] {}, [] {}, {"1", "2", "3", "4", "5"});
  ASSERT_NE(win, nullptr);
  win->setActive(true);
  EXPECT_EQ(h->value("print text ScenePanels/PanelWinGame/panelimg/txtXCoinbonus"), "5");
}

TEST(BrokenPanelContent, WithoutATemplateThePanelSetIsEmptyAndSaysWhy) {
  ContentFolder content{"match"};
  content.scene("arena", plainScene());
  auto h = startGame(content, "arena");
  PanelSet* panels = PanelSet::findOrCreate();
  ASSERT_NE(panels, nullptr);
  const Strings logs = h->logLines();
  EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) {
    return l.find("the panel set could not be made") != std::string::npos && l.find("Canvas") != std::string::npos;
  }));
  EXPECT_EQ(panels->configurePause([] {}, [] {}, [] {}), nullptr);
  EXPECT_EQ(panels->configureRewardNotice("2"), nullptr);
  panels->setGameMode(GameMode::Killer);
  EXPECT_EQ(h->value("print static CanvasPanelSingle.GameMode"), "Killer");
  h->run("frames 2");
}

}  // namespace
