#pragma once
// What the pause keys of a level ask for this frame: Escape or a gamepad's Start pause a running
// level, and the same keys resume it from the pause panel (on that panel Escape usually reaches the
// panel's own "continue" button first, through the menu focus, which then takes the press). While a
// result panel is up, or the level is frozen after a win, they do nothing.
#include "platform/core/game_object.hpp"
#include "platform/core/input.hpp"
#include "platform/core/ref.hpp"

enum class LevelPauseKey { None, Pause, Resume };

inline LevelPauseKey LevelPauseKeyPressed(const engine::Input& input, bool pausePanelShown, bool resultPanelShown,
                                          float timeScale) {
  const bool pressed =
      input.keyPressedThisFrame(engine::Key::Escape) || input.padPressedThisFrame(engine::PadButton::Start);
  if (!pressed) return LevelPauseKey::None;
  if (pausePanelShown) return LevelPauseKey::Resume;
  if (resultPanelShown || timeScale == 0) return LevelPauseKey::None;
  return LevelPauseKey::Pause;
}

// Whether a panel of the level is on screen.
inline bool PanelShown(const engine::ObjectRef& panel) {
  return panel && panel->activeInHierarchy();
}

// Runs the match's pause or continue handler when the pause keys ask for it this frame.
template <class Pause, class Resume>
void HandleLevelPauseKeys(const engine::Input& input, const engine::ObjectRef& pausePanel, bool resultPanelShown,
                          float timeScale, Pause&& pause, Resume&& resume) {
  switch (LevelPauseKeyPressed(input, PanelShown(pausePanel), resultPanelShown, timeScale)) {
    case LevelPauseKey::Pause:
      pause();
      break;
    case LevelPauseKey::Resume:
      resume();
      break;
    case LevelPauseKey::None:
      break;
  }
}
