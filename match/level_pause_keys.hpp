#pragma once
// What the pause keys of a level ask for this frame: Escape or a gamepad's Start pause a running
// level, and the same keys resume it from the pause panel (on that panel Escape usually reaches the
// panel's own "continue" button first, through the menu focus, which then takes the press). While a
// result panel is up, or the level is frozen after a win, they do nothing.
#include "platform/core/input.hpp"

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
