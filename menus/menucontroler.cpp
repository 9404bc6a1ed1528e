#include "menus/menucontroler.hpp"

#include <string>

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/sound_switch.hpp"
#include "match/canvas_panel_single.hpp"
#include "menus/store_page.hpp"
#include "menus/ui_event.hpp"
#include "platform/audio/audio_listener.hpp"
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
  if (auto* panels = CanvasPanelSingle::Instance())
    panels->setGameMode(mode);
  else
    engine::Log::line(
        "main menu: the result and pause panel set could not be found or made; the mode of play is not recorded");
}

}  // namespace

void Menucontroler::start() {
  setShown(panelGameMode, checkPanelGamemode != 0);
  setShown(panelQuit, false);
}

void Menucontroler::update() {
  applyStoredSound();
  if (engine().input().keyHeld(engine::Key::Escape)) setShown(panelQuit, true);
}

void Menucontroler::applyStoredSound() {
  SoundSwitch::Apply();
  showVolumeIcon(!SoundSwitch::IsOn());
}

void Menucontroler::showVolumeIcon(bool soundOff) {
  if (auto* o = buttonVolume.get())
    if (auto* image = o->getComponent<engine::UiImage>()) image->icon = soundOff ? unvolume : volume;
}

void Menucontroler::btnPlay() {
  ReportUiEvent(engine(), "StartGame");
  setShown(panelGameMode, true);
}

void Menucontroler::btnBackHideGameMode() {
  ReportUiEvent(engine(), "BackToStartGame");
  setShown(panelGameMode, false);
}

void Menucontroler::btnSurvivalRacingGame() {
  ReportUiEvent(engine(), "btnSurvivalRacingGame");
  chooseMode(GameMode::Suvival);
  checkPanelGamemode = 1;
  engine().loadScene("seleclvehice");
}

void Menucontroler::btnKillerMode() {
  ReportUiEvent(engine(), "btnKillerMode");
  chooseMode(GameMode::Killer);
  checkPanelGamemode = 1;
  idKillerMode = 1;
  engine().loadScene("carshop");
}

void Menucontroler::btnRacingBonus() {
  // The bonus button records the mode before it reports; the other two report first.
  chooseMode(GameMode::Bonus);
  ReportUiEvent(engine(), "btnRacingBonus");
  checkPanelGamemode = 1;
  idKillerMode = 0;
  engine().loadScene("carshop");
}

void Menucontroler::btnVolume() {
  // The report carries the toggle's state before the press: switching the sound off says "VolumeFalse".
  ReportUiEvent(engine(), std::string("Volume") + (isVolume ? "True" : "False"));
  isVolume = !isVolume;
  engine::AudioListener::setPause(isVolume);
  engine::AudioListener::setVolume(isVolume ? 0.0f : 1.0f);
  showVolumeIcon(isVolume);
  PlayerPrefs::SetInt(PrefKeys::Sound, isVolume ? 1 : 0);
  applyStoredSound();
}

void Menucontroler::btnLeaderBoard() {
  // The leaderboard lives behind the services facade, which this game never sets up: nothing to show.
}

void Menucontroler::btnRate() {
  StorePage::Open(engine().app());
}

void Menucontroler::btnQuit() {
  setShown(panelQuit, true);
}

void Menucontroler::btnCloseQuit() {
  setShown(panelQuit, false);
}

void Menucontroler::btnYes() {
  btnRate();
  engine().app().quit();
}

void Menucontroler::btnNo() {
  engine().app().quit();
}
