/*
 * Turns the main menu's button presses into panel changes, audio changes and scene loads; the
 * scene file reaches the handlers through the names listed in bind. Play only opens the mode
 * panel, and the mode handlers behind it record the choice in the shared panel set and in
 * ProcessStatics before they load the next scene. The stored sound switch is applied again on
 * every update, so a handler that changes the sound must store the change too, or the next frame
 * undoes it.
 */
#include "menus/main_menu.hpp"

#include <string>

#include "foundation/null_safe_ui.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/sound_switch.hpp"
#include "foundation/ui_event.hpp"
#include "match/panel_set.hpp"
#include "menus/store_page.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/runtime/screen_notice.hpp"
#include "platform/ui/ui_image.hpp"

namespace {

// Records the chosen mode in the shared panel set (found, or made from its template, on first use).
void chooseMode(GameMode mode) {
  // Failure here is only logged: the calling handler still sets its flags and loads the next
  // scene.
  if (auto* panels = PanelSet::findOrCreate())
    panels->setGameMode(mode);
  else
    engine::Log::line(
        "main menu: the result and pause panel set could not be found or made; the mode of play is not recorded");
}

}  // namespace

void MainMenu::start() {
  // Once a mode has been chosen, coming back to the menu opens directly on the mode panel, without
  // another press of play.
  setShown(modePanel, ProcessStatics::modeChosen != 0);
  setShown(quitPanel, false);
}

void MainMenu::update() {
  applyStoredSound();
  // Escape only ever opens the panel; hiding it again is left to closeQuitPanel.
  if (engine().input().keyHeld(engine::Key::Escape)) setShown(quitPanel, true);
}

void MainMenu::applyStoredSound() {
  SoundSwitch::Apply();
  showVolumeIcon(!SoundSwitch::IsOn());
}

void MainMenu::showVolumeIcon(bool soundOff) {
  if (auto* o = soundToggle.get())
    if (auto* image = o->getComponent<engine::UiImage>()) image->icon = soundOff ? soundOffIcon : volume;
}

void MainMenu::play() {
  reportUiEvent(engine(), "StartGame");
  setShown(modePanel, true);
}

void MainMenu::closeModePanel() {
  reportUiEvent(engine(), "BackToStartGame");
  setShown(modePanel, false);
}

void MainMenu::chooseSurvival() {
  reportUiEvent(engine(), "btnSurvivalRacingGame");
  chooseMode(GameMode::Survival);
  ProcessStatics::modeChosen = 1;
  engine().loadScene("seleclvehice");
}

void MainMenu::chooseKiller() {
  reportUiEvent(engine(), "btnKillerMode");
  chooseMode(GameMode::Killer);
  ProcessStatics::modeChosen = 1;
  // Stays 1 until the bonus mode sets it back to 0; the survival handler does not touch it.
  ProcessStatics::killerMode = 1;
  engine().loadScene("carshop");
}

void MainMenu::chooseBonus() {
  // The bonus button records the mode before it reports; the other two report first.
  chooseMode(GameMode::Bonus);
  reportUiEvent(engine(), "btnRacingBonus");
  ProcessStatics::modeChosen = 1;
  ProcessStatics::killerMode = 0;
  engine().loadScene("carshop");
}

void MainMenu::toggleSound() {
  // The report carries the toggle's state before the press: switching the sound off says "VolumeFalse".
  reportUiEvent(engine(), std::string("Volume") + (soundOffByToggle ? "True" : "False"));
  // The flag flips first because the lines below all use the new state. From false, a press
  // reports "VolumeFalse", then pauses the listener, sets its volume to 0 and stores 1.
  soundOffByToggle = !soundOffByToggle;
  engine::AudioListener::setPause(soundOffByToggle);
  engine::AudioListener::setVolume(soundOffByToggle ? 0.0f : 1.0f);
  showVolumeIcon(soundOffByToggle);
  // Must come before applyStoredSound, which works from the stored switch and would otherwise
  // bring back the state before the press.
  PlayerPrefs::SetInt(PrefKeys::Sound, soundOffByToggle ? 1 : 0);
  applyStoredSound();
}

void MainMenu::showLeaderboard() {
  // The leaderboard lives behind the services facade, which this game never sets up: the player is
  // told so on screen, once a press, instead of a button that does nothing.
  if (auto* runtime = engine().service<engine::Runtime>())
    runtime->notice().show("这里无法查看排行榜", engine().time().unscaledTime);
}

void MainMenu::rate() {
  StorePage::Open(engine().app());
}

void MainMenu::askToQuit() {
  setShown(quitPanel, true);
}

void MainMenu::closeQuitPanel() {
  setShown(quitPanel, false);
}

void MainMenu::confirmQuit() {
  // The store page is requested before quit, while the app is still running.
  rate();
  engine().app().quit();
}

void MainMenu::cancelQuit() {
  engine().app().quit();
}

void MainMenu::bind(engine::TypeBuilder<MainMenu>& type) {
  // These strings are what scene files refer to, so they stay fixed even when the C++ members are
  // renamed.
  type.name("Menucontroler")
      .field("volume", &MainMenu::volume)
      .field("unvolume", &MainMenu::soundOffIcon)
      .field("buttonVolume", &MainMenu::soundToggle)
      .field("panelQuit", &MainMenu::quitPanel)
      .field("panelGameMode", &MainMenu::modePanel)
      .method("btnPlay", &MainMenu::play)
      .method("btnSurvivalRacingGame", &MainMenu::chooseSurvival)
      .method("btnKillerMode", &MainMenu::chooseKiller)
      .method("btnRacingBonus", &MainMenu::chooseBonus)
      .method("btnBackHideGameMode", &MainMenu::closeModePanel)
      .method("btnVolume", &MainMenu::toggleSound)
      .method("btnLeaderBoard", &MainMenu::showLeaderboard)
      .method("btnRate", &MainMenu::rate)
      .method("btnQuit", &MainMenu::askToQuit)
      .method("btnYes", &MainMenu::confirmQuit)
      .method("btnNo", &MainMenu::cancelQuit)
      .method("btnCloseQuit", &MainMenu::closeQuitPanel);
}
