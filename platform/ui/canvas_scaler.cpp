/*
 * Turns a window size into pixels per canvas unit and checks the settings behind it. The scaling
 * doesn't rely on the check having passed: sizes it can't divide by, and results that aren't
 * finite and positive, come out as 1.
 */
#include "platform/ui/canvas_scaler.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/value_text.hpp"

namespace engine {

float CanvasScaler::scaleFor(Vec2 screen) const {
  float scale = 1;
  if (scaleMode == ScaleMode::ConstantPixelSize) {
    scale = scaleFactor;
  } else if (screen.x > 0 && screen.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0) {
    const float byWidth = screen.x / referenceResolution.x;
    const float byHeight = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
      case ScreenMatchMode::MatchWidthOrHeight: {
        const float match = clamp01(matchWidthOrHeight);
        // Averaging logarithms treats ratios symmetrically: 2 and 0.5 at match 0.5 give exp2((1 -
        // 1) / 2) = 1, where a plain average would give 1.25.
        scale = std::exp2(lerp(std::log2(byWidth), std::log2(byHeight), match));
        break;
      }
      case ScreenMatchMode::Expand:
        scale = std::min(byWidth, byHeight);
        break;
      case ScreenMatchMode::Shrink:
        scale = std::max(byWidth, byHeight);
        break;
    }
  }
  return std::isfinite(scale) && scale > 0 ? scale : 1;
}

Result<void> CanvasScaler::validate() const {
  // Negating the comparison makes NaN fail as well, which `<= 0` would let pass.
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0))
    return fail("referenceResolution must be a width and height above 0, got " + pairText(referenceResolution));
  if (matchWidthOrHeight < 0 || matchWidthOrHeight > 1)
    return fail("matchWidthOrHeight must be between 0 (width) and 1 (height), got " + numberText(matchWidthOrHeight));
  if (!(scaleFactor > 0)) return fail("scaleFactor must be above 0, got " + numberText(scaleFactor));
  return {};
}

}  // namespace engine
