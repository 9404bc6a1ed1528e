/*
 * Runs a button's click handlers and works out which image and colour show its state. It only
 * computes the tint; the canvas applies it when drawing.
 */
#include "platform/ui/button.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/ui_image.hpp"

namespace engine {

void Button::addListener(std::function<void()> listener) {
  // Calling an empty function in click() would throw, so none gets into the list.
  if (listener) listeners_.push_back(std::move(listener));
}

void Button::removeAllListeners() {
  listeners_.clear();
}

void Button::click() {
  // Copies: a listener may rewire this very button (a panel set clears every button it owns).
  const std::vector<MethodBinding> bound = onClick;
  const std::vector<std::function<void()>> added = listeners_;
  for (const MethodBinding& binding : bound)
    if (!binding.invoke())
      Log::line("button \"" + gameObject().path() + "\": the handler \"" + binding.method + "\" of \"" +
                binding.targetPath + "\" is gone; skipped");
  for (const auto& listener : added) listener();
}

UiImage* Button::target() const {
  if (UiImage* named = targetGraphic.get()) return named;
  return gameObject().getComponent<UiImage>();
}

Color Button::currentTint(bool groupInteractable) const {
  // Not being interactable outranks being pressed: a held button whose group is switched off turns
  // to disabledColor at once.
  if (!interactable || !groupInteractable) return disabledColor;
  return pressedLook_ ? pressedColor : normalColor;
}

}  // namespace engine
