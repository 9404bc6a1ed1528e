#include "match/survival_match.hpp"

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

// A button action bound to this controller that does nothing once the level is gone.
template <void (SurvivalMatch::*Handler)()>
PanelSet::Action bound(SurvivalMatch& controller) {
  return [target = engine::Ref<SurvivalMatch>(&controller)] {
    if (SurvivalMatch* c = target.get()) (c->*Handler)();
  };
}

}  // namespace

void SurvivalMatch::start() {
  // The level's own panels must be set in the scene; a missing one is reported, not fatal.
  if (!winPanel) engine::Log::line("GameControler on \"" + gameObject().path() + "\": PanelgameWin is not set");
  if (!pausePanel) engine::Log::line("GameControler on \"" + gameObject().path() + "\": PanelPause is not set");
  setShown(winPanel, false);
  setShown(pausePanel, false);
  if (auto* label = scoreLabel.get()) label->text = std::to_string(PlayerPrefs::GetInt(PrefKeys::Score));
  SoundSwitch::Apply();
  followVehicle();
}

void SurvivalMatch::update() {
  HandleLevelPauseKeys(
      engine().input(), pausePanel, PanelShown(winPanel) || PanelShown(failPanel), engine().timeScale(),
      [this] { pause(); }, [this] { resume(); });
}

void SurvivalMatch::followVehicle() {
  // The garage's choice (Garage.sendIdPlayer), read where the garage left it.
  const std::string path = "Player/" + templatePrefix + std::to_string(ProcessStatics::shopFreeSendIdPlayer);
  const engine::Vec2 at = spawnPoint ? spawnPoint->position().xy() : gameObject().position().xy();
  auto made = engine().instantiate(path, at, gameObject().rotation());
  if (!made) {
    engine::Log::line("GameControler: no vehicle \"" + path + "\" to bring into the level: " + made.error());
    return;
  }
  vehicle = engine::ObjectRef(*made);
  engine::CameraFollow* follow = nullptr;
  if (auto* camera = mainCamera.get()) follow = camera->gameObject().getComponentInChildren<engine::CameraFollow>();
  if (!follow) {
    engine::Log::line("GameControler: no CameraFollow on mainCamera or below it; the camera stays put");
    return;
  }
  follow->addTarget(vehicle, 1, 1, 0, {0, 0});
}

void SurvivalMatch::reportUiEvent(const char* name) {
  if (auto* host = engine().service<engine::HostBridge>()) host->reportUiEvent(name);
}

bool SurvivalMatch::sceneExists(const std::string& name, const char* button) {
  engine::SceneSource* source = engine().sceneSource();
  if (source && source->sceneExists(name)) return true;
  engine::Log::line(std::string("GameControler.") + button + ": the scene \"" + name +
                    "\" does not exist; staying in \"" + engine().sceneName() + "\"");
  return false;
}

std::string SurvivalMatch::drawLevel() {
  return "lv" + std::to_string(engine().random().range(1, kLevelCount + 1));
}

void SurvivalMatch::pause() {
  engine().setTimeScale(0);
  PanelSet* panels = PanelSet::Instance();
  if (!panels) {
    engine::Log::line("GameControler.btnPause: no result panel set to show the pause panel on");
  } else {
    pausePanel = engine::ObjectRef(panels->configurePause(bound<&SurvivalMatch::resume>(*this),
                                                          bound<&SurvivalMatch::retry>(*this),
                                                          bound<&SurvivalMatch::backToMenu>(*this)));
    setShown(pausePanel, true);
  }
  reportUiEvent("BtnPause");
  SoundSwitch::PlayClick();
}

void SurvivalMatch::resume() {
  SoundSwitch::PlayClick();
  engine().setTimeScale(1);
  reportUiEvent("btnContinueGame");
  setShown(pausePanel, false);
}

void SurvivalMatch::retry() {
  const std::string level = drawLevel();
  if (!sceneExists(level, "btnTryGame")) return;
  setShown(pausePanel, false);
  setShown(failPanel, false);
  engine().setTimeScale(1);
  SoundSwitch::PlayClick();
  setShown(loadingPanel, true);
  reportUiEvent("btnTryGame");
  engine().loadScene(level);
}

void SurvivalMatch::restart() {
  const std::string level = drawLevel();
  if (!sceneExists(level, "btnRefrestGame")) return;
  engine().setTimeScale(1);
  SoundSwitch::PlayClick();
  setShown(loadingPanel, true);
  reportUiEvent("BtnRefrestGame");
  engine().loadScene(level);
}

void SurvivalMatch::next() {
  const std::string level = drawLevel();
  if (!sceneExists(level, "btnNextGame")) return;
  engine().setTimeScale(1);
  setShown(winPanel, false);
  SoundSwitch::PlayClick();
  setShown(loadingPanel, true);
  reportUiEvent("btnNextGame");
  engine().loadScene(level);
}

void SurvivalMatch::backToMenu() {
  if (!sceneExists("menu", "btnMenu")) return;
  engine().setTimeScale(1);
  setShown(pausePanel, false);
  setShown(failPanel, false);
  setShown(winPanel, false);
  SoundSwitch::PlayClick();
  engine().setTimeScale(1);
  reportUiEvent("btnMenu");
  engine().loadScene("menu");
}

void SurvivalMatch::moreGames() {
  SoundSwitch::PlayClick();
}

void SurvivalMatch::bind(engine::TypeBuilder<SurvivalMatch>& type) {
  type.name("GameControler")
      .field("lbScoreMenu", &SurvivalMatch::scoreLabel)
      .field("lbScoreWinGame", &SurvivalMatch::winScoreLabel)
      .field("Score", &SurvivalMatch::score)
      .field("PanelgameWin", &SurvivalMatch::winPanel)
      .field("PanelPause", &SurvivalMatch::pausePanel)
      .field("PanelLoading", &SurvivalMatch::loadingPanel)
      .field("panelOver", &SurvivalMatch::failPanel)
      .field("mainCamera", &SurvivalMatch::mainCamera)
      .field("posPlayer", &SurvivalMatch::spawnPoint)
      .field("InitCar", &SurvivalMatch::vehicle)
      .method("btnPause", &SurvivalMatch::pause)
      .method("btnContinueGame", &SurvivalMatch::resume)
      .method("btnTryGame", &SurvivalMatch::retry)
      .method("btnRefrestGame", &SurvivalMatch::restart)
      .method("btnNextGame", &SurvivalMatch::next)
      .method("btnMenu", &SurvivalMatch::backToMenu)
      .method("btnMoreGame", &SurvivalMatch::moreGames)
      .method("HideOtherPanelWin", &SurvivalMatch::keepOtherPanelsOnWin)
      .method("HideOtherPanelFail", &SurvivalMatch::keepOtherPanelsOnFail)
      .method("HideOtherPanelPause", &SurvivalMatch::keepOtherPanelsOnPause);
}
