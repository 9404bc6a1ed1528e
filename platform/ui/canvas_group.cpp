/*
 * Holds a group's opacity twice: clamped for use, and as content gave it for validate().
 */
#include "platform/ui/canvas_group.hpp"

#include <cmath>

#include "platform/ui/value_text.hpp"

namespace engine {

void CanvasGroup::setAlpha(float alpha) {
  if (std::isnan(alpha)) return;
  alpha_ = clamp01(alpha);
}

void CanvasGroup::setAlphaFromContent(float alpha) {
  contentAlpha_ = alpha;
  // A content value of 1.5 takes effect as 1 while validate() still reports 1.5.
  setAlpha(alpha);
}

Result<void> CanvasGroup::validate() const {
  if (contentAlpha_ < 0 || contentAlpha_ > 1)
    return fail("alpha must be between 0 and 1, got " + numberText(contentAlpha_));
  return {};
}

}  // namespace engine
