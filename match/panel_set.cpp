#include "match/panel_set.hpp"

#include <string>

#include "foundation/null_safe_ui.hpp"
#include "foundation/own_level_play.hpp"
#include "foundation/ui_event.hpp"
#include "match/run_end.hpp"
#include "match/run_ghost.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/host/host_bridge.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace {

// The packaged panel set, copied on first use when no scene holds one.
constexpr const char* kTemplatePath = "Canvas";

// Our engine has no sky material in its render settings: the sky is each camera's own gradient, so
// there is nothing to clear after a scene load. The handler stays registered (once per engine) so
// that the panel set keeps its place in the load notifications.
void onSceneLoaded(const std::string& /*sceneName*/) {}

// Marks an engine as already carrying the handler above: a fresh engine has no such service.
struct SceneLoadedHandlerMark {};
SceneLoadedHandlerMark sceneLoadedHandlerMark;

void registerSceneLoadedHandlerOnce(engine::Engine& e) {
  if (e.service<SceneLoadedHandlerMark>()) return;
  e.addSceneLoadedListener(onSceneLoaded);
  e.provide<SceneLoadedHandlerMark>(&sceneLoadedHandlerMark);
}

// Looks a child up below `from` and reports a missing one, naming the path, so that a broken panel
// set says what is wrong and the rest of it still works.
engine::GameObject* child(engine::GameObject* from, const char* path) {
  if (!from) return nullptr;
  engine::GameObject* found = from->find(path);
  if (!found) engine::Log::line("panel set: no object \"" + from->path() + "/" + path + "\"");
  return found;
}

template <class T>
engine::Ref<T> element(engine::GameObject* from, const char* path, const char* kind) {
  engine::GameObject* o = child(from, path);
  if (!o) return {};
  T* c = o->getComponent<T>();
  if (!c) engine::Log::line("panel set: \"" + o->path() + "\" has no " + kind);
  return engine::Ref<T>(c);
}

void attach(const engine::Ref<engine::Button>& button, PanelSet::Action action) {
  if (auto* b = button.get(); b && action) b->addListener(std::move(action));
}

}  // namespace

PanelSet* PanelSet::findOrCreate() {
  if (instance_) return instance_.get();
  engine::Engine* e = engine::Engine::current();
  if (!e) return nullptr;

  instance_ = engine::Ref<PanelSet>(e->findFirst<PanelSet>());
  if (!instance_) {
    auto made = e->instantiate(kTemplatePath, {0, 0}, 0);
    PanelSet* copy = made ? (*made)->getComponent<PanelSet>() : nullptr;
    if (!copy) {
      // Without a usable template the game still runs: an empty panel set answers every request
      // with no panel, and the error says why.
      engine::Log::line(made ? std::string("the template \"Canvas\" has no CanvasPanelSingle on its root object")
                             : "the panel set could not be made: " + made.error());
      if (made) e->destroyImmediate(**made);
      copy = &e->createObject("Canvas").addComponent<PanelSet>();
    }
    instance_ = engine::Ref<PanelSet>(copy);
  }
  e->keepAcrossLoads(instance_->gameObject());
  return instance_.get();
}

void PanelSet::awake() {
  registerSceneLoadedHandlerOnce(engine());
}

void PanelSet::init() {
  engine::GameObject* root = &gameObject();
  survivalWinPanel = child(root, "PanelWin");
  failPanel = child(root, "PanelOver");
  pausePanel = child(root, "PanePause");
  killerWinPanel = child(root, "PanelWinGame");
  rewardNoticePanel = child(root, "PanelRewarded");

  rewardNoticeText = element<engine::Text>(rewardNoticePanel.get(), "panelimg/iconcoins/txtRewars", "Text");

  engine::GameObject* killer = killerWinPanel.get();
  killerWinLevelButton = element<engine::Button>(killer, "panelimg/btnLevel", "Button");
  killerWinRetryButton = element<engine::Button>(killer, "panelimg/btnTry", "Button");
  killerWinDoubleCoinsButton = element<engine::Button>(killer, "panelimg/btnX2Coins", "Button");
  killerWinScoreText = element<engine::Text>(killer, "panelimg/txtScore", "Text");
  killerWinCoinsText = element<engine::Text>(killer, "panelimg/txtCoinCollect", "Text");
  killerWinHitsText = element<engine::Text>(killer, "panelimg/txtHitBody", "Text");
  killerWinKillsText = element<engine::Text>(killer, "panelimg/txtKill", "Text");
  killerWinBonusText = element<engine::Text>(killer, "panelimg/txtXCoinbonus", "Text");

  survivalWinMenuButton = element<engine::Button>(survivalWinPanel.get(), "panelimg/btnMenu", "Button");
  survivalWinNextButton = element<engine::Button>(survivalWinPanel.get(), "panelimg/btnNext", "Button");
  survivalWinScoreText = element<engine::Text>(survivalWinPanel.get(), "panelimg/lbScore", "Text");

  pauseMenuButton = element<engine::Button>(pausePanel.get(), "panelimg/btnHome", "Button");
  pauseResumeButton = element<engine::Button>(pausePanel.get(), "panelimg/btnPlay", "Button");
  pauseRetryButton = element<engine::Button>(pausePanel.get(), "panelimg/btnTry", "Button");

  failMenuButton = element<engine::Button>(failPanel.get(), "panelimg/btnMenu", "Button");
  failRetryButton = element<engine::Button>(failPanel.get(), "panelimg/btnTry", "Button");

  // Our own buttons beside the fixed ones: watch the run again, and the ghost's switch. Their actions
  // are set here once per Init and never cleared with the others.
  // A panel set without them (an older one) simply has none.
  auto ownButton = [](engine::GameObject* panel, const char* path) -> engine::Button* {
    engine::GameObject* o = panel ? panel->find(path) : nullptr;
    return o ? o->getComponent<engine::Button>() : nullptr;
  };
  for (engine::GameObject* card : {survivalWinPanel.get(), killerWinPanel.get()})
    if (auto* b = ownButton(card, "panelimg/btnReplay")) {
      b->removeAllListeners();
      b->addListener([] { RunEnd::watchAgain(); });
    }
  if (auto* b = ownButton(pausePanel.get(), "panelimg/btnGhost")) {
    b->removeAllListeners();
    engine::Ref<engine::Button> self(b);
    b->addListener([self] {
      RunGhost::toggle();
      if (auto* button = self.get())
        if (auto* label = button->gameObject().find("Label"))
          if (auto* t = label->getComponent<engine::Text>()) t->text = RunGhost::switchText();
    });
  }

  // Our own labels of what the run added, beside the lifetime numbers; optional like the buttons.
  auto ownText = [](engine::GameObject* panel, const char* path) {
    engine::GameObject* o = panel ? panel->find(path) : nullptr;
    return engine::Ref<engine::Text>(o ? o->getComponent<engine::Text>() : nullptr);
  };
  killerWinScoreGainText = ownText(killer, "panelimg/txtScoreGain");
  killerWinHitsGainText = ownText(killer, "panelimg/txtHitBodyGain");
  killerWinKillsGainText = ownText(killer, "panelimg/txtKillGain");

  // The reward notice is left as the content has it: it starts hidden there.
  setShown(survivalWinPanel, false);
  setShown(failPanel, false);
  setShown(pausePanel, false);
  setShown(killerWinPanel, false);
}

void PanelSet::setGameMode(GameMode value) {
  if (value == gameMode) return;
  gameMode = value;
  clearCodeActions();
}

void PanelSet::clearCodeActions() {
  for (const auto* button :
       {&survivalWinMenuButton, &survivalWinNextButton, &pauseMenuButton, &pauseResumeButton, &pauseRetryButton,
        &failMenuButton, &failRetryButton, &killerWinLevelButton, &killerWinRetryButton, &killerWinDoubleCoinsButton})
    if (auto* b = button->get()) b->removeAllListeners();
}

engine::GameObject* PanelSet::configureSurvivalWin(Action goHome, Action goNext, const std::string& score) {
  reportUiEvent(engine(), "GameWin");
  clearCodeActions();
  RunEnd::won(survivalWinPanel.get());
  setText(survivalWinScoreText, score);
  attach(survivalWinMenuButton, std::move(goHome));
  attach(survivalWinNextButton, std::move(goNext));
  return survivalWinPanel.get();
}

engine::GameObject* PanelSet::configureKillerWin(Action goLevelSelect, Action tryAgain, Action doubleCoins,
                                                 const std::array<std::string, 5>& str) {
  // The player's own levels pay no coins, so there are none to double.
  if (auto* b = killerWinDoubleCoinsButton.get())
    b->gameObject().setActive(!OwnLevelPlay::isOwnLevel(engine().sceneName()));
  reportUiEvent(engine(), "GameWin");
  clearCodeActions();
  RunEnd::won(killerWinPanel.get());
  attach(killerWinLevelButton, std::move(goLevelSelect));
  attach(killerWinRetryButton, std::move(tryAgain));
  attach(killerWinDoubleCoinsButton, std::move(doubleCoins));
  setText(killerWinScoreText, str[0]);
  setText(killerWinCoinsText, str[1]);
  setText(killerWinHitsText, str[2]);
  setText(killerWinKillsText, str[3]);
  setText(killerWinBonusText, str[4]);
  return killerWinPanel.get();
}

void PanelSet::showRunGains(int killScore, int hits, int kills) {
  auto gain = [](int n) { return "本局 +" + std::to_string(n); };
  setText(killerWinScoreGainText, gain(killScore));
  setText(killerWinHitsGainText, gain(hits));
  setText(killerWinKillsGainText, gain(kills));
}

engine::GameObject* PanelSet::configurePause(Action resume, Action tryAgain, Action goHome) {
  // No report here: the pause buttons of the match controllers report "BtnPause" themselves.
  clearCodeActions();
  if (auto* card = pausePanel.get() ? pausePanel.get()->find("panelimg/btnGhost") : nullptr) {
    // The switch only means something where there is a ghost to hide.
    card->setActive(RunGhost::present());
    if (auto* label = card->find("Label"))
      if (auto* t = label->getComponent<engine::Text>()) t->text = RunGhost::switchText();
  }
  attach(pauseResumeButton, std::move(resume));
  attach(pauseRetryButton, std::move(tryAgain));
  attach(pauseMenuButton, std::move(goHome));
  return pausePanel.get();
}

engine::GameObject* PanelSet::configureFail(Action goHome, Action tryAgain) {
  reportUiEvent(engine(), "GameFail");
  clearCodeActions();
  RunEnd::failed();
  attach(failMenuButton, std::move(goHome));
  attach(failRetryButton, std::move(tryAgain));
  return failPanel.get();
}

engine::GameObject* PanelSet::configureRewardNotice(const std::string& rewardText) {
  if (auto* b = killerWinDoubleCoinsButton.get()) b->gameObject().setActive(false);
  setText(rewardNoticeText, rewardText);
  return rewardNoticePanel.get();
}

void PanelSet::bind(engine::TypeBuilder<PanelSet>& type) {
  type.name("CanvasPanelSingle")
      .property<GameMode>(
          "GameMode", [](const PanelSet& p) { return p.getGameMode(); },
          [](PanelSet& p, GameMode mode) { p.setGameMode(mode); });
  // The mode of the one panel set; reading it never creates the panel set (None until there is one).
  // Writing it (a replay restoring the mode its run was played in) needs the panel set to exist.
  engine::Statics::add(
      "CanvasPanelSingle.GameMode",
      [] {
        const PanelSet* panels = instance_.get();
        return engine::FieldCodec<GameMode>::write(panels ? panels->getGameMode() : GameMode::None);
      },
      [](const nlohmann::json& value) {
        PanelSet* panels = instance_.get();
        GameMode mode = GameMode::None;
        for (auto& [each, name] : engine::EnumNames<GameMode>::values)
          if (value.is_string() && value.get<std::string>() == name) mode = each;
        if (panels) panels->setGameMode(mode);
        return panels != nullptr || mode == GameMode::None;
      });
}
