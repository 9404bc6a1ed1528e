#pragma once
// A filled shape of a UI element (content type "Image"): a rectangle, a rounded rectangle or a circle
// in `color`, with an optional outline, a soft drop shadow (panel cards) and an icon drawn on top.
// Sizes (radius, widths, shadow) are in canvas units. `fillAmount` below 1 fills only that share of
// the width from the left (a progress bar). A transparent colour draws no shape, which leaves just
// the icon. With raycastTarget the image catches the pointer for the button or control it belongs
// to (its own object or the nearest one above it).
#include <cstdint>
#include <utility>

#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/result.hpp"
#include "platform/ui/ui_icons.hpp"

namespace engine {

struct UiElement;

enum class ImageShape : std::uint8_t { Rect, RoundedRect, Circle };

template <>
struct EnumNames<ImageShape> {
  static constexpr std::pair<ImageShape, const char*> values[] = {
      {ImageShape::Rect, "rect"}, {ImageShape::RoundedRect, "roundedRect"}, {ImageShape::Circle, "circle"}};
};

class UiImage : public Component {
 public:
  // Drawn by its canvas, nothing to do per frame: it stays out of the per-frame loop.
  UiImage() { skipFrameSteps(); }

  Color color = Color::white();
  ImageShape shape = ImageShape::Rect;
  float cornerRadius = 16;
  Color outlineColor = Color::black();
  float outlineWidth = 0;  // 0: no outline
  Color shadowColor = Color::clear();
  Vec2 shadowOffset{0, -6};  // y up, like every canvas position
  float shadowSoftness = 10;
  UiIcon icon = UiIcon::None;
  Color iconColor = Color::white();
  float iconSize = 0.7f;  // share of the smaller side
  float fillAmount = 1;
  bool raycastTarget = true;

  // The colour a button or control multiplies in for its pressed or disabled look.
  void setTint(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }
  // Set by an on-screen control while held: the image sinks onto its shadow (which is then hidden)
  // and its icon shows its pressed look.
  void setPressedLook(bool pressed) { pressedLook_ = pressed; }
  bool pressedLook() const { return pressedLook_; }

  void draw(Renderer& renderer, const UiElement& element) const;
  Result<void> validate() const;

 private:
  Color tint_ = Color::white();
  bool pressedLook_ = false;
};

}  // namespace engine
