#pragma once
// A held on-screen button with a name ("gas", "brake"): it reads held, through
// engine.input().controlHeld(name), for every frame the mouse or any finger is down over it. While
// the control is held, by a pointer or by the automation driver, its Image shows the pressed look:
// tinted with pressedColor, sunk onto its shadow, its icon (a pedal) pushed.
//
// The kit's UI compatibility switch (UiSystem::setUiCompatibility) decides what happens when other
// UI lies over the control at the pointer: off (the default), the UI above takes the touch and the
// control is not held; on, the control is held through it.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/result.hpp"

namespace engine {

class Engine;
class UiImage;

class OnScreenControl : public Component {
 public:
  std::string controlName;
  Color pressedColor = Color::rgb(0xb4b4b4);
  // The keyboard key that works the same pedal in the game ("left" beside "gas"): while it is held
  // the control looks held too, so a player at a keyboard sees the pedal go down. Only the look:
  // controlHeld(name) stays the control's own. Empty for none; else left, right, up, down, space,
  // enter or escape.
  std::string key;

  bool held() const { return held_; }
  void setHeld(bool held) { held_ = held; }
  UiImage* target() const;
  // Whether it looks held: under a pointer, or held under its name in any other way.
  bool looksHeld() const;
  Color currentTint() const { return looksHeld() ? pressedColor : Color::white(); }

  Result<void> validate() const;

 private:
  bool held_ = false;
};

// Forwards to the engine's UiSystem (logged when there is none).
void setUiCompatibility(Engine& engine, bool compatible);

}  // namespace engine
