#include "platform/ui/text.hpp"

#include <cmath>

#include "platform/ui/color_ops.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/value_text.hpp"

namespace engine {

TextStyle Text::styleAt(float unitPixels, float alpha) const {
  TextStyle style;
  // A fontSize of 28 at 1.5 pixels per unit gives 42 pixels.
  style.size = fontSize * unitPixels;
  style.color = faded(color, alpha);
  // Both alignments come from one anchor by its enumerator's position: MiddleRight is 5, so column
  // 5 % 3 = 2 and row 5 / 3 = 1.
  style.halign = horizontalAlign(alignment);
  style.valign = verticalAlign(alignment);
  style.overflow = overflow;
  style.bold = bold;
  return style;
}

void Text::draw(Renderer& renderer, const UiElement& element) const {
  if (text.empty()) return;
  TextStyle style = styleAt(element.unitPixels, element.alpha);
  if (shrinkToFit) {
    style.overflow = TextOverflow::Overflow;
    const Vec2 natural = renderer.measureText(text, style);
    float scale = 1;
    if (natural.x > element.rect.w && natural.x > 0) scale = element.rect.w / natural.x;
    if (natural.y * scale > element.rect.h && natural.y > 0) scale = element.rect.h / natural.y;
    // A whole pixel less than the exact fit: glyph widths round up at small sizes.
    if (scale < 1) style.size = std::floor(style.size * scale);
  }
  // Below a pixel there is nothing to read (a panel popping in from scale 0).
  if (style.size < 1 || style.color.a <= 0) return;
  renderer.drawText(text, element.rect, style);
}

Result<void> Text::validate() const {
  if (!(fontSize > 0)) return fail("fontSize must be above 0, got " + numberText(fontSize));
  return {};
}

}  // namespace engine
