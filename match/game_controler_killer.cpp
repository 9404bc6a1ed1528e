/*
 * Takes a killer or bonus match from set-up through pause and result to the next scene. The mode
 * kept in the shared panel set decides whether pausing configures a shared panel or shows the
 * scene's own, and what its retry button does. The leaving buttons restore the time scale to 1,
 * hide panels and clear the driver's death flag, which is process-wide, before they load a scene.
 * The advert path is separate: btnX2CoinReward only asks the host, and the coins are paid later in
 * RewardX2Coin.
 */
#include "match/game_controler_killer.hpp"

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/process_statics.hpp"
#include "foundation/sound_switch.hpp"
#include "match/canvas_panel_single.hpp"
#include "match/level_pause_keys.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/fx/camera_follow.hpp"
#include "platform/host/host_bridge.hpp"

namespace {

// An unset reference is skipped, so a scene may leave out any of these panels.
void setShown(const engine::ObjectRef& panel, bool shown) {
  if (engine::GameObject* o = panel.get()) o->setActive(shown);
}

// Labels are optional too; the number is simply not shown without one.
void showNumber(const engine::Ref<engine::Text>& label, int value) {
  if (engine::Text* t = label.get()) t->text = std::to_string(value);
}

// A button action bound to this controller that does nothing once the match is gone.
template <void (GameControlerKiller::*Handler)()>
CanvasPanelSingle::Action bound(GameControlerKiller& controller) {
  // The shared panels are kept across scene loads and can outlast this controller, so the action
  // checks its target through a Ref on each press.
  return [target = engine::Ref<GameControlerKiller>(&controller)] {
    if (GameControlerKiller* c = target.get()) (c->*Handler)();
  };
}

// Killer and bonus runs use the shared panels; any other mode falls back to the scene's own.
bool UsesSharedPanels(GameMode mode) {
  return mode == GameMode::Killer || mode == GameMode::Bonus;
}

// Without a panel set the mode reads as None, which UsesSharedPanels rejects, so callers then fall
// back to the scene's own panels.
GameMode CurrentMode() {
  CanvasPanelSingle* panels = CanvasPanelSingle::Instance();
  return panels ? panels->getGameMode() : GameMode::None;
}

}  // namespace

void GameControlerKiller::start() {
  // A fresh run: a driver who died in an earlier run (survival leaves the flag set) must not keep this
  // run's gun silent.
  ProcessStatics::headhumanIsPlayerDie = false;
  if (!PanelgameWin)
    engine::Log::line("GameControlerKiller on \"" + gameObject().path() + "\": PanelgameWin is not set");
  if (!PanelPause) engine::Log::line("GameControlerKiller on \"" + gameObject().path() + "\": PanelPause is not set");
  setShown(PanelgameWin, false);
  setShown(PanelPause, false);
  showNumber(lbScoreMenu, PlayerPrefs::GetInt(PrefKeys::ScoreKill));
  showNumber(lbCoinsMenu, PlayerPrefs::GetInt(PrefKeys::Coins));
  SoundSwitch::Apply();
  CameraSetting();
}

// The id here is shopSendIdPlayer: a value of 2 gives "PlayerVip/playervip2". Without posPlayer
// the controller's own position is used, while the rotation is the controller's in both cases.
void GameControlerKiller::CameraSetting() {
  const std::string path = "PlayerVip/" + strNameCar + std::to_string(ProcessStatics::shopSendIdPlayer);
  const engine::Vec2 at = posPlayer ? posPlayer->position().xy() : gameObject().position().xy();
  auto made = engine().instantiate(path, at, gameObject().rotation());
  if (!made) {
    engine::Log::line("GameControlerKiller: no vehicle \"" + path + "\" to bring into the match: " + made.error());
    return;
  }
  // Set before the camera search, so a missing CameraFollow costs only the following camera and
  // not the reference to the vehicle.
  InitCar = engine::ObjectRef(*made);
  engine::CameraFollow* follow = nullptr;
  if (auto* camera = mainCamera.get()) follow = camera->gameObject().getComponentInChildren<engine::CameraFollow>();
  if (!follow) {
    engine::Log::line("GameControlerKiller: no CameraFollow on mainCamera or below it; the camera stays put");
    return;
  }
  follow->addTarget(InitCar, 1, 1, 0, {0, 0});
}

void GameControlerKiller::reportUiEvent(const char* name) {
  if (auto* host = engine().service<engine::HostBridge>()) host->reportUiEvent(name);
}

void GameControlerKiller::hideRunPanels() {
  setShown(PanelPause, false);
  setShown(panelOver, false);
  setShown(PanelgameWin, false);
}

// Answers silently, unlike canLeaveTo, because btnTryGame has a fallback scene and writes its own
// log line.
bool GameControlerKiller::sceneExists(const std::string& name) const {
  engine::SceneSource* source = engine().sceneSource();
  return source && source->sceneExists(name);
}

bool GameControlerKiller::canLeaveTo(const std::string& name, const char* button) const {
  if (sceneExists(name)) return true;
  engine::Log::line(std::string("GameControlerKiller.") + button + ": the scene \"" + name +
                    "\" does not exist; staying in \"" + engine().sceneName() + "\"");
  return false;
}

void GameControlerKiller::update() {
  // The coin-reward notice counts as a result as well, along with the win and fail panels.
  const bool resultShown = PanelShown(PanelgameWin) || PanelShown(panelOver) || PanelShown(panelRewardX2Coin);
  HandleLevelPauseKeys(
      engine().input(), PanelPause, resultShown, engine().timeScale(), [this] { btnPause(); },
      [this] { btnContinueGame(); });
}

void GameControlerKiller::btnPause() {
  engine().setTimeScale(0);
  const GameMode mode = CurrentMode();
  if (UsesSharedPanels(mode)) {
    // Needs no null check: a Killer or Bonus mode can only have been read from an existing panel
    // set.
    CanvasPanelSingle* panels = CanvasPanelSingle::Instance();
    // In Bonus mode the retry draws a new race; in Killer mode it replays the chosen map.
    auto retry = mode == GameMode::Bonus ? bound<&GameControlerKiller::btnRefrestGame>(*this)
                                         : bound<&GameControlerKiller::btnTryGame>(*this);
    PanelPause = engine::ObjectRef(
        panels->SetGamePausePanelCallMethod(bound<&GameControlerKiller::btnContinueGame>(*this), std::move(retry),
                                            bound<&GameControlerKiller::btnMenu>(*this)));
  }
  // Shows the shared panel just configured or, in any other mode, the scene's own PanelPause,
  // whose button actions are left untouched.
  setShown(PanelPause, true);
  reportUiEvent("BtnPause");
  SoundSwitch::PlayClick();
}

void GameControlerKiller::btnContinueGame() {
  SoundSwitch::PlayClick();
  engine().setTimeScale(1);
  reportUiEvent("btnContinueGame");
  setShown(PanelPause, false);
}

void GameControlerKiller::btnTryGame() {
  // The map being played comes from the level select. A match entered some other way (a map loaded by
  // name) has no such map number; it replays the scene it is in rather than leave the button dead.
  std::string map = "map" + std::to_string(ProcessStatics::levelSelectSentIdMapGame);
  // With a map number of 7 this looks for "map7". A missing scene does not stop the replay here as
  // it does for the other leaving buttons.
  if (!sceneExists(map)) {
    engine::Log::line("GameControlerKiller.btnTryGame: there is no scene \"" + map +
                      "\" for the chosen map; replaying \"" + engine().sceneName() + "\"");
    map = engine().sceneName();
  }
  hideRunPanels();
  engine().setTimeScale(1);
  ProcessStatics::headhumanIsPlayerDie = false;
  SoundSwitch::PlayClick();
  setShown(PanelLoading, true);
  reportUiEvent("btnTryGame");
  engine().loadScene(map);
}

void GameControlerKiller::btnRefrestGame() {
  // For 18 races the call is range(1, 19), with the upper bound left out, giving "race1" to
  // "race18". The race just driven can be drawn again.
  const std::string race = "race" + std::to_string(engine().random().range(1, kRaceCount + 1));
  if (!canLeaveTo(race, "btnRefrestGame")) return;
  engine().setTimeScale(1);
  hideRunPanels();
  ProcessStatics::headhumanIsPlayerDie = false;
  SoundSwitch::PlayClick();
  setShown(PanelLoading, true);
  reportUiEvent("BtnRefrestGame");
  engine().loadScene(race);
}

void GameControlerKiller::btnMenu() {
  if (!canLeaveTo("menu", "btnMenu")) return;
  engine().setTimeScale(1);
  hideRunPanels();
  ProcessStatics::headhumanIsPlayerDie = false;
  SoundSwitch::PlayClick();
  reportUiEvent("btnMenu");
  engine().loadScene("menu");
}

// Leads back to the level select instead of straight into another map, so the next map is chosen
// there.
void GameControlerKiller::btnNextGame() {
  if (!canLeaveTo("levelselect", "btnNextGame")) return;
  engine().setTimeScale(1);
  setShown(PanelgameWin, false);
  ProcessStatics::headhumanIsPlayerDie = false;
  SoundSwitch::PlayClick();
  setShown(PanelLoading, true);
  reportUiEvent("btnNextGame");
  engine().loadScene("levelselect");
}

void GameControlerKiller::btnX2CoinReward() {
  auto* host = engine().service<engine::HostBridge>();
  if (!host) {
    engine::Log::line("GameControlerKiller.btnX2CoinReward: no host bridge to ask for the advert");
    return;
  }
  // Nothing is paid at this point. The callback is a static function, so it holds no pointer to
  // this controller, which may be gone when the grant arrives.
  host->requestRewardedAd(kX2CoinReward, &GameControlerKiller::RewardX2Coin);
}

void GameControlerKiller::RewardX2Coin() {
  GameControlerKiller* controller = Instance();
  if (!controller) {
    engine::Log::line("GameControlerKiller: the doubled coins were granted, but no killer or bonus match is running");
    return;
  }
  // A CoinBonus of 50 pays 100, and the same figure is shown on the notice and added to the store.
  const int reward = 2 * controller->CoinBonus;
  if (CanvasPanelSingle* panels = CanvasPanelSingle::Instance()) {
    // Configuring the notice also hides the shared win panel's double-coins button; the next
    // killer win panel request shows it again.
    controller->panelRewardX2Coin = engine::ObjectRef(panels->SetGameWinRewardedPanel(std::to_string(reward)));
  }
  setShown(controller->panelRewardX2Coin, true);
  // The payment does not depend on a panel being available. The label is then read back from the
  // store, so it shows the new total.
  PlayerPrefs::AddInt(PrefKeys::Coins, reward);
  showNumber(controller->lbCoinsMenu, PlayerPrefs::GetInt(PrefKeys::Coins));
}

// Closes only the notice; a win panel that is showing stays up.
void GameControlerKiller::ClosePanelRewardx2Coin() {
  setShown(panelRewardX2Coin, false);
}

void GameControlerKiller::btnMoreGame() {
  SoundSwitch::PlayClick();
}
