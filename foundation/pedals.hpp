#pragma once
// The two pedals as every vehicle reads them: the keys (left arrow = gas, right arrow = brake), the
// on-screen "gas" and "brake" buttons, and a gamepad (right trigger or A = gas, left trigger or
// B = brake).
#include "platform/core/input.hpp"

namespace Pedals {

inline bool gasHeld(const engine::Input& input) {
  return input.keyHeld(engine::Key::Left) || input.controlHeld("gas") ||
         input.padHeld(engine::PadButton::RightTrigger) || input.padHeld(engine::PadButton::A);
}

inline bool brakeHeld(const engine::Input& input) {
  return input.keyHeld(engine::Key::Right) || input.controlHeld("brake") ||
         input.padHeld(engine::PadButton::LeftTrigger) || input.padHeld(engine::PadButton::B);
}

}  // namespace Pedals
