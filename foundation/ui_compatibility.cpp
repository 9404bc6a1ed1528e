/*
 * Passes the touch setting on to the engine the component runs in, storing nothing here, and
 * exposes the two parameterless forms to content.
 */
#include "foundation/ui_compatibility.hpp"

#include "platform/content/component_registry.hpp"
#include "platform/ui/on_screen_control.hpp"

void UICompatibility::setTouchOverUi(bool value) {
  engine::setUiCompatibility(engine(), value);
}

void UICompatibility::bind(engine::TypeBuilder<UICompatibility>& type) {
  type.name("UICompatibility")
      .method("SetCompatibilityOn", &UICompatibility::touchOverUiOn)
      .method("SetCompatibilityOff", &UICompatibility::touchOverUiOff);
}
