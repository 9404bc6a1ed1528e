#pragma once
// Settings for a whole UI subtree: its opacity (what a panel's fade animates), whether its buttons
// take clicks, and whether it catches the pointer at all. Nested groups multiply their alpha and
// combine their switches, unless a group ignores the groups above it.
#include "platform/core/component.hpp"
#include "platform/core/result.hpp"
#include "platform/render/drawable.hpp"

namespace engine {

class CanvasGroup : public Component, public AlphaTarget {
 public:
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Clamped to 0..1; a value that is not a number is refused.
  void setAlpha(float alpha) override;
  float alpha() const override { return alpha_; }

  // Content's value, kept as written so the content check can report one outside 0..1.
  void setAlphaFromContent(float alpha);
  Result<void> validate() const;

 private:
  float alpha_ = 1;
  float contentAlpha_ = 1;
};

}  // namespace engine
