#pragma once
// The main menu: play opens the panel of the three modes of play; a mode button records the mode in
// the shared panel set and where the shop leads afterwards, then loads the next screen. Also the
// sound toggle, the store rating, the leaderboard and the quit confirmation.
#include "foundation/process_statics.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/ui_icons.hpp"

class Menucontroler : public engine::Component {
 public:
  engine::UiIcon volume = engine::UiIcon::SoundOn;     // the toggle's icon while sound is on
  engine::UiIcon unvolume = engine::UiIcon::SoundOff;  // ... and while it is off
  engine::ObjectRef buttonVolume;                      // the toggle; its Image shows one of the two
  engine::ObjectRef panelQuit;
  engine::ObjectRef panelGameMode;

  // 1 after killer mode was chosen, 0 after racing bonus: the shop's play button reads it.
  static inline int& idKillerMode = ProcessStatics::menuIdKillerMode;
  // 1 once any mode was chosen in this process: the menu then opens on the mode panel.
  static inline int& checkPanelGamemode = ProcessStatics::menuCheckPanelGamemode;

  void start() override;
  void update() override;

  void btnPlay();
  void btnSurvivalRacingGame();
  void btnKillerMode();
  void btnRacingBonus();
  void btnBackHideGameMode();
  void btnVolume();
  void btnLeaderBoard();
  void btnRate();
  void btnQuit();
  void btnYes();
  void btnNo();
  void btnCloseQuit();

 private:
  // The sound switch as stored, applied to the global audio and shown on the toggle.
  void applyStoredSound();
  void showVolumeIcon(bool soundOff);

  bool isVolume = false;  // true: this menu's toggle has switched the sound off
};
