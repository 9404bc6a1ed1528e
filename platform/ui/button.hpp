#pragma once
// A clickable UI element. Its listeners come in two kinds: handlers bound in content (`onClick`),
// which stay for the button's whole life, and functions added by code, which removeAllListeners()
// takes away together (the content-bound ones stay). A click runs the content-bound handlers first,
// then the code-added ones, each in the order it was added.
//
// The look tints the target image (the Image on the button's object unless targetGraphic names
// another): normalColor, pressedColor while a pointer holds it, disabledColor while it or a canvas
// group above it is not interactable.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {

class UiImage;

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<MethodBinding> onClick;
  Color normalColor = Color::white();
  Color pressedColor = Color::rgb(0xc8c8c8);
  Color disabledColor = Color::rgb(0xc8c8c8, 0.5f);
  Ref<UiImage> targetGraphic;

  void addListener(std::function<void()> listener);
  // Removes every listener added by code; the handlers bound in content stay.
  void removeAllListeners();
  std::size_t codeListenerCount() const { return listeners_.size(); }

  // Runs the listeners as a click does. Listeners added or removed during the click take effect
  // from the next click on.
  void click();

  // The image the look is applied to, or nullptr.
  UiImage* target() const;
  // Set by the UI system while a pointer holds the button down over it.
  void setPressedLook(bool pressed) { pressedLook_ = pressed; }
  bool pressedLook() const { return pressedLook_; }
  // The tint of the current look; groupInteractable is what the canvas groups above allow.
  Color currentTint(bool groupInteractable) const;

 private:
  std::vector<std::function<void()>> listeners_;
  bool pressedLook_ = false;
};

}  // namespace engine
