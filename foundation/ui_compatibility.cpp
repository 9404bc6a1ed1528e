/*
 * Passes the flag on to the engine and keeps no state here.
 */
#include "foundation/ui_compatibility.hpp"

#include "platform/ui/on_screen_control.hpp"

void UICompatibility::SetCompatibility(bool value) {
  engine::setUiCompatibility(engine(), value);
}
