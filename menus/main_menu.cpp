#include "menus/main_menu.hpp"

#include <string>

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/sound_switch.hpp"
#include "match/panel_set.hpp"
#include "menus/store_page.hpp"
#include "menus/ui_event.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/ui_image.hpp"

namespace {

void setShown(const engine::ObjectRef& panel, bool shown) {
  if (auto* o = panel.get()) o->setActive(shown);
}

// Records the chosen mode in the shared panel set (found, or made from its template, on first use).
void chooseMode(GameMode mode) {
  if (auto* panels = PanelSet::Instance())
    panels->setGameMode(mode);
  else
    engine::Log::line(
        "main menu: the result and pause panel set could not be found or made; the mode of play is not recorded");
}

}  // namespace

void MainMenu::start() {
  setShown(modePanel, checkPanelGamemode != 0);
  setShown(quitPanel, false);
}

void MainMenu::update() {
  applyStoredSound();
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
  ReportUiEvent(engine(), "StartGame");
  setShown(modePanel, true);
}

void MainMenu::closeModePanel() {
  ReportUiEvent(engine(), "BackToStartGame");
  setShown(modePanel, false);
}

void MainMenu::chooseSurvival() {
  ReportUiEvent(engine(), "btnSurvivalRacingGame");
  chooseMode(GameMode::Survival);
  checkPanelGamemode = 1;
  engine().loadScene("seleclvehice");
}

void MainMenu::chooseKiller() {
  ReportUiEvent(engine(), "btnKillerMode");
  chooseMode(GameMode::Killer);
  checkPanelGamemode = 1;
  idKillerMode = 1;
  engine().loadScene("carshop");
}

void MainMenu::chooseBonus() {
  // The bonus button records the mode before it reports; the other two report first.
  chooseMode(GameMode::Bonus);
  ReportUiEvent(engine(), "btnRacingBonus");
  checkPanelGamemode = 1;
  idKillerMode = 0;
  engine().loadScene("carshop");
}

void MainMenu::toggleSound() {
  // The report carries the toggle's state before the press: switching the sound off says "VolumeFalse".
  ReportUiEvent(engine(), std::string("Volume") + (soundOffByToggle ? "True" : "False"));
  soundOffByToggle = !soundOffByToggle;
  engine::AudioListener::setPause(soundOffByToggle);
  engine::AudioListener::setVolume(soundOffByToggle ? 0.0f : 1.0f);
  showVolumeIcon(soundOffByToggle);
  PlayerPrefs::SetInt(PrefKeys::Sound, soundOffByToggle ? 1 : 0);
  applyStoredSound();
}

void MainMenu::showLeaderboard() {
  // The leaderboard lives behind the services facade, which this game never sets up: nothing to show.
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
  rate();
  engine().app().quit();
}

void MainMenu::cancelQuit() {
  engine().app().quit();
}

void MainMenu::bind(engine::TypeBuilder<MainMenu>& type) {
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
