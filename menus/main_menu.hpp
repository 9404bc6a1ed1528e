#pragma once
// The main menu: play opens the panel of the three modes of play; a mode button records the mode in
// the shared panel set and where the shop leads afterwards, then loads the next screen. Also the
// sound toggle, the store rating, the leaderboard and the quit confirmation.
#include "foundation/process_statics.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/ui_icons.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class MainMenu : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<MainMenu>& type);

  engine::UiIcon volume = engine::UiIcon::SoundOn;         // the toggle's icon while sound is on
  engine::UiIcon soundOffIcon = engine::UiIcon::SoundOff;  // ... and while it is off
  engine::ObjectRef soundToggle;                           // the toggle; its Image shows one of the two
  engine::ObjectRef quitPanel;
  engine::ObjectRef modePanel;

  void start() override;
  void update() override;

  void play();
  void chooseSurvival();
  void chooseKiller();
  void chooseBonus();
  void closeModePanel();
  void toggleSound();
  void showLeaderboard();
  void rate();
  void askToQuit();
  void confirmQuit();
  void cancelQuit();
  void closeQuitPanel();

 private:
  // The sound switch as stored, applied to the global audio and shown on the toggle.
  void applyStoredSound();
  void showVolumeIcon(bool soundOff);

  bool soundOffByToggle = false;  // true: this menu's toggle has switched the sound off
};
