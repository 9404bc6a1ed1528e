/*
 * Sets a survival level up, then turns button and key presses into pausing, resuming or leaving
 * the scene. Every handler that leaves first settles its target through OwnLevelPlay, asks
 * canLeaveTo about it, and returns with the panels untouched when the answer is no. The pause
 * panel comes from the shared PanelSet with this object's handlers as its actions, and is kept in
 * pausePanel, which the key handling and the later hides read.
 */
#include "match/survival_match.hpp"

#include "foundation/null_safe_ui.hpp"
#include "foundation/own_level_play.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/process_statics.hpp"
#include "foundation/sound_switch.hpp"
#include "foundation/ui_event.hpp"
#include "match/level_pause_keys.hpp"
#include "match/match_steps.hpp"
#include "match/panel_set.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

// The vehicle's path joins templatePrefix and the garage's number: survivalVehicle 3 gives
// "Player/player3". The score label is filled from the stored preference, not from the field
// score.
void SurvivalMatch::start() {
  // The level's own panels must be set in the scene; a missing one is reported, not fatal.
  if (!winPanel) engine::Log::line("GameControler on \"" + gameObject().path() + "\": PanelgameWin is not set");
  if (!pausePanel) engine::Log::line("GameControler on \"" + gameObject().path() + "\": PanelPause is not set");
  setShown(winPanel, false);
  setShown(pausePanel, false);
  setNumber(scoreLabel, PlayerPrefs::GetInt(PrefKeys::Score));
  SoundSwitch::Apply();
  // The garage's choice, read where the garage left it.
  vehicle =
      MatchSteps::bringInVehicle(*this, "Player/" + templatePrefix + std::to_string(ProcessStatics::survivalVehicle),
                                 spawnPoint, mainCamera, "GameControler");
}

// Reads pausePanel afresh each frame, because pause() may have replaced it. The keys call the same
// pause() and resume() as the buttons, so sound, events and time scale stay alike.
void SurvivalMatch::update() {
  HandleLevelPauseKeys(
      engine().input(), pausePanel, PanelShown(winPanel) || PanelShown(failPanel), engine().timeScale(),
      [this] { pause(); }, [this] { resume(); });
}

bool SurvivalMatch::canLeaveTo(const std::string& scene, const char* button) const {
  return MatchSteps::canLeaveTo(engine(), scene, std::string("GameControler.") + button);
}

// The range's upper bound is left out, hence kLevelCount + 1: range(1, 31) yields 1 to 30. The
// draw happens before retryScene is called, so the random generator advances whichever scene comes
// back.
std::string SurvivalMatch::drawLevel() {
  return OwnLevelPlay::retryScene(engine().sceneName(),
                                  "lv" + std::to_string(engine().random().range(1, kLevelCount + 1)));
}

void SurvivalMatch::pause() {
  engine().setTimeScale(0);
  PanelSet* panels = PanelSet::findOrCreate();
  if (!panels) {
    engine::Log::line("GameControler.btnPause: no result panel set to show the pause panel on");
  } else {
    // Configured anew on every pause, since configuring another panel of the set drops these
    // actions. The returned panel replaces the one set in the scene.
    pausePanel = engine::ObjectRef(panels->configurePause(MatchSteps::boundAction<&SurvivalMatch::resume>(*this),
                                                          MatchSteps::boundAction<&SurvivalMatch::retry>(*this),
                                                          MatchSteps::boundAction<&SurvivalMatch::backToMenu>(*this)));
    setShown(pausePanel, true);
  }
  reportUiEvent(engine(), "BtnPause");
  SoundSwitch::PlayClick();
}

void SurvivalMatch::resume() {
  SoundSwitch::PlayClick();
  // Goes back to a plain 1, not to the scale that held before pause().
  engine().setTimeScale(1);
  reportUiEvent(engine(), "btnContinueGame");
  setShown(pausePanel, false);
}

void SurvivalMatch::retry() {
  // Drawn once and kept: a second drawLevel() call could name another level than the one checked.
  const std::string level = drawLevel();
  if (!canLeaveTo(level, "btnTryGame")) return;
  setShown(pausePanel, false);
  setShown(failPanel, false);
  MatchSteps::leaveFor(engine(), level, "btnTryGame", loadingPanel);
}

void SurvivalMatch::restart() {
  const std::string level = drawLevel();
  if (!canLeaveTo(level, "btnRefrestGame")) return;
  MatchSteps::leaveFor(engine(), level, "BtnRefrestGame", loadingPanel);
}

// The drawn level is only a proposal here; the scene that leaveScene returns is the one checked
// and loaded.
void SurvivalMatch::next() {
  const std::string level = OwnLevelPlay::leaveScene(engine().sceneName(), drawLevel());
  if (!canLeaveTo(level, "btnNextGame")) return;
  setShown(winPanel, false);
  MatchSteps::leaveFor(engine(), level, "btnNextGame", loadingPanel);
}

// Hides all three panels, as the menu can be chosen from more than one of them. Unlike the other
// leaving handlers it passes no loading panel.
void SurvivalMatch::backToMenu() {
  const std::string menu = OwnLevelPlay::leaveScene(engine().sceneName(), "menu");
  if (!canLeaveTo(menu, "btnMenu")) return;
  setShown(pausePanel, false);
  setShown(failPanel, false);
  setShown(winPanel, false);
  MatchSteps::leaveFor(engine(), menu, "btnMenu");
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
