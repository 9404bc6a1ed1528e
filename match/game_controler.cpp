/*
 * Carries a survival level from its set-up to the scene load that ends it. start fills in the
 * score label, applies the sound switch and places the vehicle; after that, update turns the pause
 * keys into the same btnPause and btnContinueGame calls that the pause panel's buttons make.
 * Pausing sets the time scale to 0, and continuing or leaving sets it back to 1. The buttons that
 * leave look for the target scene before they change anything, so a missing scene keeps the level
 * as it was.
 */
#include "match/game_controler.hpp"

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

// An unset reference is skipped, so callers can pass optional panels without a check of their own.
void setShown(const engine::ObjectRef& panel, bool shown) {
  if (engine::GameObject* o = panel.get()) o->setActive(shown);
}

// A button action bound to this controller that does nothing once the level is gone.
template <void (GameControler::*Handler)()>
CanvasPanelSingle::Action bound(GameControler& controller) {
  // Holds a Ref rather than a raw pointer because the shared panels are kept across scene loads,
  // so their buttons can still carry this action after the controller has gone.
  return [target = engine::Ref<GameControler>(&controller)] {
    if (GameControler* c = target.get()) (c->*Handler)();
  };
}

}  // namespace

void GameControler::start() {
  // The level's own panels must be set in the scene; a missing one is reported, not fatal.
  if (!PanelgameWin) engine::Log::line("GameControler on \"" + gameObject().path() + "\": PanelgameWin is not set");
  if (!PanelPause) engine::Log::line("GameControler on \"" + gameObject().path() + "\": PanelPause is not set");
  setShown(PanelgameWin, false);
  setShown(PanelPause, false);
  if (auto* label = lbScoreMenu.get()) label->text = std::to_string(PlayerPrefs::GetInt(PrefKeys::Score));
  SoundSwitch::Apply();
  CameraSetting();
}

void GameControler::update() {
  // PanelPause is read afresh on each call because btnPause replaces it with the shared panel. The
  // win and fail panels are passed as one flag.
  HandleLevelPauseKeys(
      engine().input(), PanelPause, PanelShown(PanelgameWin) || PanelShown(panelOver), engine().timeScale(),
      [this] { btnPause(); }, [this] { btnContinueGame(); });
}

// An id of 3 gives the path "Player/player3". Without posPlayer the vehicle appears at the
// controller's own position; the rotation is the controller's in both cases.
void GameControler::CameraSetting() {
  // The garage's choice (ShopFreeControler.sendIdPlayer), read where the garage left it.
  const std::string path = "Player/" + strNameCar + std::to_string(ProcessStatics::shopFreeSendIdPlayer);
  const engine::Vec2 at = posPlayer ? posPlayer->position().xy() : gameObject().position().xy();
  auto made = engine().instantiate(path, at, gameObject().rotation());
  if (!made) {
    engine::Log::line("GameControler: no vehicle \"" + path + "\" to bring into the level: " + made.error());
    return;
  }
  // Stored before the camera is looked up, so InitCar is set even when no CameraFollow is found.
  InitCar = engine::ObjectRef(*made);
  engine::CameraFollow* follow = nullptr;
  if (auto* camera = mainCamera.get()) follow = camera->gameObject().getComponentInChildren<engine::CameraFollow>();
  if (!follow) {
    engine::Log::line("GameControler: no CameraFollow on mainCamera or below it; the camera stays put");
    return;
  }
  follow->addTarget(InitCar, 1, 1, 0, {0, 0});
}

void GameControler::reportUiEvent(const char* name) {
  if (auto* host = engine().service<engine::HostBridge>()) host->reportUiEvent(name);
}

// Having no scene source counts as a missing scene. The button name serves only the log line.
bool GameControler::sceneExists(const std::string& name, const char* button) {
  engine::SceneSource* source = engine().sceneSource();
  if (source && source->sceneExists(name)) return true;
  engine::Log::line(std::string("GameControler.") + button + ": the scene \"" + name +
                    "\" does not exist; staying in \"" + engine().sceneName() + "\"");
  return false;
}

// For 30 levels the call is range(1, 31), so the draw stays within "lv1" to "lv30" only because
// the upper bound is left out. The current level is not excluded and can be drawn again.
std::string GameControler::drawLevel() {
  return "lv" + std::to_string(engine().random().range(1, kLevelCount + 1));
}

void GameControler::btnPause() {
  engine().setTimeScale(0);
  CanvasPanelSingle* panels = CanvasPanelSingle::Instance();
  if (!panels) {
    engine::Log::line("GameControler.btnPause: no result panel set to show the pause panel on");
  } else {
    // From here on PanelPause refers to the shared panel, so the buttons that hide it later act on
    // the one on screen. Configuring it clears the earlier button actions, which is why all three
    // are passed again on each pause.
    PanelPause = engine::ObjectRef(panels->SetGamePausePanelCallMethod(bound<&GameControler::btnContinueGame>(*this),
                                                                       bound<&GameControler::btnTryGame>(*this),
                                                                       bound<&GameControler::btnMenu>(*this)));
    setShown(PanelPause, true);
  }
  reportUiEvent("BtnPause");
  SoundSwitch::PlayClick();
}

void GameControler::btnContinueGame() {
  SoundSwitch::PlayClick();
  engine().setTimeScale(1);
  reportUiEvent("btnContinueGame");
  setShown(PanelPause, false);
}

// A retry goes to a newly drawn level, not necessarily to the one being played.
void GameControler::btnTryGame() {
  const std::string level = drawLevel();
  if (!sceneExists(level, "btnTryGame")) return;
  setShown(PanelPause, false);
  setShown(panelOver, false);
  engine().setTimeScale(1);
  SoundSwitch::PlayClick();
  setShown(PanelLoading, true);
  reportUiEvent("btnTryGame");
  engine().loadScene(level);
}

void GameControler::btnRefrestGame() {
  const std::string level = drawLevel();
  if (!sceneExists(level, "btnRefrestGame")) return;
  engine().setTimeScale(1);
  SoundSwitch::PlayClick();
  setShown(PanelLoading, true);
  reportUiEvent("BtnRefrestGame");
  engine().loadScene(level);
}

void GameControler::btnNextGame() {
  const std::string level = drawLevel();
  if (!sceneExists(level, "btnNextGame")) return;
  engine().setTimeScale(1);
  setShown(PanelgameWin, false);
  SoundSwitch::PlayClick();
  setShown(PanelLoading, true);
  reportUiEvent("btnNextGame");
  engine().loadScene(level);
}

void GameControler::btnMenu() {
  if (!sceneExists("menu", "btnMenu")) return;
  engine().setTimeScale(1);
  setShown(PanelPause, false);
  setShown(panelOver, false);
  setShown(PanelgameWin, false);
  SoundSwitch::PlayClick();
  engine().setTimeScale(1);
  reportUiEvent("btnMenu");
  engine().loadScene("menu");
}

void GameControler::btnMoreGame() {
  SoundSwitch::PlayClick();
}
