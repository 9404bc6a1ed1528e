#include "match/arena_match.hpp"

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/process_statics.hpp"
#include "foundation/sound_switch.hpp"
#include "match/level_pause_keys.hpp"
#include "match/panel_set.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/fx/camera_follow.hpp"
#include "platform/host/host_bridge.hpp"

namespace {

void setShown(const engine::ObjectRef& panel, bool shown) {
  if (engine::GameObject* o = panel.get()) o->setActive(shown);
}

void showNumber(const engine::Ref<engine::Text>& label, int value) {
  if (engine::Text* t = label.get()) t->text = std::to_string(value);
}

// A button action bound to this controller that does nothing once the match is gone.
template <void (ArenaMatch::*Handler)()>
PanelSet::Action bound(ArenaMatch& controller) {
  return [target = engine::Ref<ArenaMatch>(&controller)] {
    if (ArenaMatch* c = target.get()) (c->*Handler)();
  };
}

// Killer and bonus runs use the shared panels; any other mode falls back to the scene's own.
bool UsesSharedPanels(GameMode mode) {
  return mode == GameMode::Killer || mode == GameMode::Bonus;
}

GameMode CurrentMode() {
  PanelSet* panels = PanelSet::Instance();
  return panels ? panels->getGameMode() : GameMode::None;
}

}  // namespace

void ArenaMatch::start() {
  // A fresh run: a driver who died in an earlier run (survival leaves the flag set) must not keep this
  // run's gun silent.
  ProcessStatics::headhumanIsPlayerDie = false;
  if (!winPanel) engine::Log::line("GameControlerKiller on \"" + gameObject().path() + "\": PanelgameWin is not set");
  if (!pausePanel) engine::Log::line("GameControlerKiller on \"" + gameObject().path() + "\": PanelPause is not set");
  setShown(winPanel, false);
  setShown(pausePanel, false);
  showNumber(scoreLabel, PlayerPrefs::GetInt(PrefKeys::ScoreKill));
  showNumber(coinsLabel, PlayerPrefs::GetInt(PrefKeys::Coins));
  SoundSwitch::Apply();
  followVehicle();
}

void ArenaMatch::followVehicle() {
  const std::string path = "PlayerVip/" + templatePrefix + std::to_string(ProcessStatics::shopSendIdPlayer);
  const engine::Vec2 at = spawnPoint ? spawnPoint->position().xy() : gameObject().position().xy();
  auto made = engine().instantiate(path, at, gameObject().rotation());
  if (!made) {
    engine::Log::line("GameControlerKiller: no vehicle \"" + path + "\" to bring into the match: " + made.error());
    return;
  }
  vehicle = engine::ObjectRef(*made);
  engine::CameraFollow* follow = nullptr;
  if (auto* camera = mainCamera.get()) follow = camera->gameObject().getComponentInChildren<engine::CameraFollow>();
  if (!follow) {
    engine::Log::line("GameControlerKiller: no CameraFollow on mainCamera or below it; the camera stays put");
    return;
  }
  follow->addTarget(vehicle, 1, 1, 0, {0, 0});
}

void ArenaMatch::reportUiEvent(const char* name) {
  if (auto* host = engine().service<engine::HostBridge>()) host->reportUiEvent(name);
}

void ArenaMatch::hideRunPanels() {
  setShown(pausePanel, false);
  setShown(failPanel, false);
  setShown(winPanel, false);
}

bool ArenaMatch::sceneExists(const std::string& name) const {
  engine::SceneSource* source = engine().sceneSource();
  return source && source->sceneExists(name);
}

bool ArenaMatch::canLeaveTo(const std::string& name, const char* button) const {
  if (sceneExists(name)) return true;
  engine::Log::line(std::string("GameControlerKiller.") + button + ": the scene \"" + name +
                    "\" does not exist; staying in \"" + engine().sceneName() + "\"");
  return false;
}

void ArenaMatch::update() {
  const bool resultShown = PanelShown(winPanel) || PanelShown(failPanel) || PanelShown(doubleCoinsPanel);
  HandleLevelPauseKeys(
      engine().input(), pausePanel, resultShown, engine().timeScale(), [this] { pause(); }, [this] { resume(); });
}

void ArenaMatch::pause() {
  engine().setTimeScale(0);
  const GameMode mode = CurrentMode();
  if (UsesSharedPanels(mode)) {
    PanelSet* panels = PanelSet::Instance();
    auto retry = mode == GameMode::Bonus ? bound<&ArenaMatch::restart>(*this) : bound<&ArenaMatch::retry>(*this);
    pausePanel = engine::ObjectRef(panels->configurePause(bound<&ArenaMatch::resume>(*this), std::move(retry),
                                                          bound<&ArenaMatch::backToMenu>(*this)));
  }
  setShown(pausePanel, true);
  reportUiEvent("BtnPause");
  SoundSwitch::PlayClick();
}

void ArenaMatch::resume() {
  SoundSwitch::PlayClick();
  engine().setTimeScale(1);
  reportUiEvent("btnContinueGame");
  setShown(pausePanel, false);
}

void ArenaMatch::retry() {
  // The map being played comes from the level select. A match entered some other way (a map loaded by
  // name) has no such map number; it replays the scene it is in rather than leave the button dead.
  std::string map = "map" + std::to_string(ProcessStatics::levelSelectSentIdMapGame);
  if (!sceneExists(map)) {
    engine::Log::line("GameControlerKiller.btnTryGame: there is no scene \"" + map +
                      "\" for the chosen map; replaying \"" + engine().sceneName() + "\"");
    map = engine().sceneName();
  }
  hideRunPanels();
  engine().setTimeScale(1);
  ProcessStatics::headhumanIsPlayerDie = false;
  SoundSwitch::PlayClick();
  setShown(loadingPanel, true);
  reportUiEvent("btnTryGame");
  engine().loadScene(map);
}

void ArenaMatch::restart() {
  const std::string race = "race" + std::to_string(engine().random().range(1, kRaceCount + 1));
  if (!canLeaveTo(race, "btnRefrestGame")) return;
  engine().setTimeScale(1);
  hideRunPanels();
  ProcessStatics::headhumanIsPlayerDie = false;
  SoundSwitch::PlayClick();
  setShown(loadingPanel, true);
  reportUiEvent("BtnRefrestGame");
  engine().loadScene(race);
}

void ArenaMatch::backToMenu() {
  if (!canLeaveTo("menu", "btnMenu")) return;
  engine().setTimeScale(1);
  hideRunPanels();
  ProcessStatics::headhumanIsPlayerDie = false;
  SoundSwitch::PlayClick();
  reportUiEvent("btnMenu");
  engine().loadScene("menu");
}

void ArenaMatch::next() {
  if (!canLeaveTo("levelselect", "btnNextGame")) return;
  engine().setTimeScale(1);
  setShown(winPanel, false);
  ProcessStatics::headhumanIsPlayerDie = false;
  SoundSwitch::PlayClick();
  setShown(loadingPanel, true);
  reportUiEvent("btnNextGame");
  engine().loadScene("levelselect");
}

void ArenaMatch::requestDoubleCoins() {
  auto* host = engine().service<engine::HostBridge>();
  if (!host) {
    engine::Log::line("GameControlerKiller.btnX2CoinReward: no host bridge to ask for the advert");
    return;
  }
  host->requestRewardedAd(kDoubleCoinsAdvert, &ArenaMatch::grantDoubleCoins);
}

void ArenaMatch::grantDoubleCoins() {
  ArenaMatch* controller = Instance();
  if (!controller) {
    engine::Log::line("GameControlerKiller: the doubled coins were granted, but no killer or bonus match is running");
    return;
  }
  const int reward = 2 * controller->coinBonus;
  if (PanelSet* panels = PanelSet::Instance()) {
    controller->doubleCoinsPanel = engine::ObjectRef(panels->configureRewardNotice(std::to_string(reward)));
  }
  setShown(controller->doubleCoinsPanel, true);
  PlayerPrefs::AddInt(PrefKeys::Coins, reward);
  showNumber(controller->coinsLabel, PlayerPrefs::GetInt(PrefKeys::Coins));
}

void ArenaMatch::closeDoubleCoinsPanel() {
  setShown(doubleCoinsPanel, false);
}

void ArenaMatch::moreGames() {
  SoundSwitch::PlayClick();
}

void ArenaMatch::bind(engine::TypeBuilder<ArenaMatch>& type) {
  type.name("GameControlerKiller")
      .field("lbScoreMenu", &ArenaMatch::scoreLabel)
      .field("lbScoreWinGame", &ArenaMatch::winScoreLabel)
      .field("lbCoinsMenu", &ArenaMatch::coinsLabel)
      .field("lbCoinBonus", &ArenaMatch::coinBonusLabel)
      .field("lbKill", &ArenaMatch::killLabel)
      .field("lbHitBody", &ArenaMatch::hitLabel)
      .field("lbCoinCollect", &ArenaMatch::coinsCollectedLabel)
      .field("Score", &ArenaMatch::killScore)
      .field("Coins", &ArenaMatch::coins)
      .field("CoinBonus", &ArenaMatch::coinBonus)
      .field("PanelgameWin", &ArenaMatch::winPanel)
      .field("PanelPause", &ArenaMatch::pausePanel)
      .field("PanelLoading", &ArenaMatch::loadingPanel)
      .field("panelOver", &ArenaMatch::failPanel)
      .field("panelRewardX2Coin", &ArenaMatch::doubleCoinsPanel)
      .field("mainCamera", &ArenaMatch::mainCamera)
      .field("posPlayer", &ArenaMatch::spawnPoint)
      .field("InitCar", &ArenaMatch::vehicle)
      .field("isBonusGame", &ArenaMatch::isBonusRace)
      .method("btnPause", &ArenaMatch::pause)
      .method("btnContinueGame", &ArenaMatch::resume)
      .method("btnTryGame", &ArenaMatch::retry)
      .method("btnRefrestGame", &ArenaMatch::restart)
      .method("btnNextGame", &ArenaMatch::next)
      .method("btnMenu", &ArenaMatch::backToMenu)
      .method("btnX2CoinReward", &ArenaMatch::requestDoubleCoins)
      .method("ClosePanelRewardx2Coin", &ArenaMatch::closeDoubleCoinsPanel)
      .method("btnMoreGame", &ArenaMatch::moreGames);
}
