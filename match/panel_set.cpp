#include "match/panel_set.hpp"

#include <string>

#include "foundation/null_safe_ui.hpp"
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
  GameWin = child(root, "PanelWin");
  GameFail = child(root, "PanelOver");
  GamePause = child(root, "PanePause");
  GameWinKillerMode = child(root, "PanelWinGame");
  RewardedPanel = child(root, "PanelRewarded");

  RewardedPanelText = element<engine::Text>(RewardedPanel.get(), "panelimg/iconcoins/txtRewars", "Text");

  engine::GameObject* killer = GameWinKillerMode.get();
  GameWinKiller_Level = element<engine::Button>(killer, "panelimg/btnLevel", "Button");
  GameWinKiller_Try = element<engine::Button>(killer, "panelimg/btnTry", "Button");
  GameWinKiller_x2Coins = element<engine::Button>(killer, "panelimg/btnX2Coins", "Button");
  GameWinKiller_Score = element<engine::Text>(killer, "panelimg/txtScore", "Text");
  GameWinKiller_CoinCollect = element<engine::Text>(killer, "panelimg/txtCoinCollect", "Text");
  GameWinKiller_HitBody = element<engine::Text>(killer, "panelimg/txtHitBody", "Text");
  GameWinKiller_Kill = element<engine::Text>(killer, "panelimg/txtKill", "Text");
  GameWinKiller_X2CoinBonus = element<engine::Text>(killer, "panelimg/txtXCoinbonus", "Text");

  GameWin_Menu = element<engine::Button>(GameWin.get(), "panelimg/btnMenu", "Button");
  GameWin_Next = element<engine::Button>(GameWin.get(), "panelimg/btnNext", "Button");
  GameWin_Score = element<engine::Text>(GameWin.get(), "panelimg/lbScore", "Text");

  GamePause_Home = element<engine::Button>(GamePause.get(), "panelimg/btnHome", "Button");
  GamePause_Play = element<engine::Button>(GamePause.get(), "panelimg/btnPlay", "Button");
  GamePause_Try = element<engine::Button>(GamePause.get(), "panelimg/btnTry", "Button");

  GameFail_Menu = element<engine::Button>(GameFail.get(), "panelimg/btnMenu", "Button");
  GameFail_Try = element<engine::Button>(GameFail.get(), "panelimg/btnTry", "Button");

  // Our own buttons beside the fixed ones: watch the run again, and the ghost's switch. Their actions
  // are set here once per Init and never cleared with the others.
  // A panel set without them (an older one) simply has none.
  auto ownButton = [](engine::GameObject* panel, const char* path) -> engine::Button* {
    engine::GameObject* o = panel ? panel->find(path) : nullptr;
    return o ? o->getComponent<engine::Button>() : nullptr;
  };
  for (engine::GameObject* card : {GameWin.get(), GameWinKillerMode.get()})
    if (auto* b = ownButton(card, "panelimg/btnReplay")) {
      b->removeAllListeners();
      b->addListener([] { RunEnd::watchAgain(); });
    }
  if (auto* b = ownButton(GamePause.get(), "panelimg/btnGhost")) {
    b->removeAllListeners();
    engine::Ref<engine::Button> self(b);
    b->addListener([self] {
      RunGhost::toggle();
      if (auto* button = self.get())
        if (auto* label = button->gameObject().find("Label"))
          if (auto* t = label->getComponent<engine::Text>()) t->text = RunGhost::switchText();
    });
  }

  // The reward notice is left as the content has it: it starts hidden there.
  setShown(GameWin, false);
  setShown(GameFail, false);
  setShown(GamePause, false);
  setShown(GameWinKillerMode, false);
}

void PanelSet::setGameMode(GameMode value) {
  if (value == gameMode) return;
  gameMode = value;
  clearCodeActions();
}

void PanelSet::clearCodeActions() {
  for (const auto* button :
       {&GameWin_Menu, &GameWin_Next, &GamePause_Home, &GamePause_Play, &GamePause_Try, &GameFail_Menu, &GameFail_Try,
        &GameWinKiller_Level, &GameWinKiller_Try, &GameWinKiller_x2Coins})
    if (auto* b = button->get()) b->removeAllListeners();
}

engine::GameObject* PanelSet::configureSurvivalWin(Action actHome, Action actNext, const std::string& score) {
  reportUiEvent(engine(), "GameWin");
  clearCodeActions();
  RunEnd::won(GameWin.get());
  setText(GameWin_Score, score);
  attach(GameWin_Menu, std::move(actHome));
  attach(GameWin_Next, std::move(actNext));
  return GameWin.get();
}

engine::GameObject* PanelSet::configureKillerWin(Action actLevel, Action actTry, Action actX2Coins,
                                                 const std::array<std::string, 5>& str) {
  if (auto* b = GameWinKiller_x2Coins.get()) b->gameObject().setActive(true);
  reportUiEvent(engine(), "GameWin");
  clearCodeActions();
  RunEnd::won(GameWinKillerMode.get());
  attach(GameWinKiller_Level, std::move(actLevel));
  attach(GameWinKiller_Try, std::move(actTry));
  attach(GameWinKiller_x2Coins, std::move(actX2Coins));
  setText(GameWinKiller_Score, str[0]);
  setText(GameWinKiller_CoinCollect, str[1]);
  setText(GameWinKiller_HitBody, str[2]);
  setText(GameWinKiller_Kill, str[3]);
  setText(GameWinKiller_X2CoinBonus, str[4]);
  return GameWinKillerMode.get();
}

engine::GameObject* PanelSet::configurePause(Action actPlay, Action actTry, Action actHome) {
  // No report here: the pause buttons of the match controllers report "BtnPause" themselves.
  clearCodeActions();
  if (auto* card = GamePause.get() ? GamePause.get()->find("panelimg/btnGhost") : nullptr) {
    // The switch only means something where there is a ghost to hide.
    card->setActive(RunGhost::present());
    if (auto* label = card->find("Label"))
      if (auto* t = label->getComponent<engine::Text>()) t->text = RunGhost::switchText();
  }
  attach(GamePause_Play, std::move(actPlay));
  attach(GamePause_Try, std::move(actTry));
  attach(GamePause_Home, std::move(actHome));
  return GamePause.get();
}

engine::GameObject* PanelSet::configureFail(Action actHome, Action actTry) {
  reportUiEvent(engine(), "GameFail");
  clearCodeActions();
  RunEnd::failed();
  attach(GameFail_Menu, std::move(actHome));
  attach(GameFail_Try, std::move(actTry));
  return GameFail.get();
}

engine::GameObject* PanelSet::configureRewardNotice(const std::string& strReward) {
  if (auto* b = GameWinKiller_x2Coins.get()) b->gameObject().setActive(false);
  setText(RewardedPanelText, strReward);
  return RewardedPanel.get();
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
