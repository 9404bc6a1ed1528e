#pragma once
// A text label: UTF-8 text (the game's texts are Chinese) in a colour and size (canvas units), placed
// in its rectangle by `alignment`. `overflow`: "wrap" breaks lines at the rectangle's width,
// "truncate" cuts what does not fit, "overflow" lets it run past the edges. With shrinkToFit the text
// keeps to one line and is drawn smaller, never larger than fontSize, until it fits its rectangle (a
// number that grows past its box). Labels let the pointer through to what lies below them unless
// raycastTarget is set.
#include <string>
#include <utility>

#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/result.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/text_anchor.hpp"

namespace engine {

struct UiElement;

template <>
struct EnumNames<TextOverflow> {
  static constexpr std::pair<TextOverflow, const char*> values[] = {
      {TextOverflow::Overflow, "overflow"}, {TextOverflow::Wrap, "wrap"}, {TextOverflow::Truncate, "truncate"}};
};

class Text : public Component {
 public:
  // Drawn by its canvas, nothing to do per frame: it stays out of the per-frame loop.
  Text() { skipFrameSteps(); }

  std::string text;
  float fontSize = 28;
  Color color = Color::black();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  TextOverflow overflow = TextOverflow::Wrap;
  bool bold = false;
  bool shrinkToFit = false;
  bool raycastTarget = false;

  // The label prints as its text.
  std::optional<nlohmann::json> displayValue() const override { return nlohmann::json(text); }

  // The style the label is drawn with at this many pixels per canvas unit.
  TextStyle styleAt(float unitPixels, float alpha = 1) const;
  void draw(Renderer& renderer, const UiElement& element) const;
  Result<void> validate() const;
};

}  // namespace engine
