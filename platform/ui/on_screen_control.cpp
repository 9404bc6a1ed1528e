/*
 * Decides whether a named control looks pressed, checks its settings and passes the compatibility
 * switch on to the UI system. The look combines the pointer flag, the input's state for the
 * control's name and an optional keyboard key.
 */
#include "platform/ui/on_screen_control.hpp"

#include <map>
#include <optional>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_system.hpp"

namespace engine {

UiImage* OnScreenControl::target() const {
  return gameObject().getComponent<UiImage>();
}

namespace {
// Matches exact lower-case names; an empty result is how validate recognises an unknown key.
std::optional<Key> keyNamed(const std::string& name) {
  static const std::map<std::string, Key> keys = {{"left", Key::Left},    {"right", Key::Right}, {"up", Key::Up},
                                                  {"down", Key::Down},    {"space", Key::Space}, {"enter", Key::Enter},
                                                  {"escape", Key::Escape}};
  const auto it = keys.find(name);
  if (it == keys.end()) return std::nullopt;
  return it->second;
}
}  // namespace

bool OnScreenControl::looksHeld() const {
  const Input& input = engine().input();
  if (held_ || input.controlHeld(controlName)) return true;
  const auto k = key.empty() ? std::nullopt : keyNamed(key);
  // The key affects only this answer: nothing is written to the input, so holding it doesn't make
  // the control itself read as held.
  return k && input.keyHeld(*k);
}

Result<void> OnScreenControl::validate() const {
  if (controlName.empty()) return fail("controlName must name the control, such as \"gas\" or \"brake\"");
  if (!key.empty() && !keyNamed(key))
    return fail("key must be left, right, up, down, space, enter or escape, got \"" + key + "\"");
  return {};
}

void setUiCompatibility(Engine& engine, bool compatible) {
  // Reaches only a UiSystem that already exists at the time of the call; otherwise the setting is
  // logged and dropped, not kept for later.
  if (auto* ui = engine.system<UiSystem>())
    ui->setUiCompatibility(compatible);
  else
    Log::line("UI compatibility: there is no UI system to pass the setting to");
}

}  // namespace engine
