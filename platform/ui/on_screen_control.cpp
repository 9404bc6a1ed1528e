#include "platform/ui/on_screen_control.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_system.hpp"

namespace engine {

UiImage* OnScreenControl::target() const {
  return gameObject().getComponent<UiImage>();
}

bool OnScreenControl::looksHeld() const {
  return held_ || engine().input().controlHeld(controlName);
}

Result<void> OnScreenControl::validate() const {
  if (controlName.empty()) return fail("controlName must name the control, such as \"gas\" or \"brake\"");
  return {};
}

void setUiCompatibility(Engine& engine, bool compatible) {
  if (auto* ui = engine.system<UiSystem>())
    ui->setUiCompatibility(compatible);
  else
    Log::line("UI compatibility: there is no UI system to pass the setting to");
}

}  // namespace engine
