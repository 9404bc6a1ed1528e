#pragma once
// How a canvas's reference layout maps to the window: pixels per canvas unit.
//
//   constantPixelSize   one canvas unit is scaleFactor pixels, whatever the window
//   scaleWithScreenSize the layout is made for referenceResolution and grows or shrinks with the
//                       window: matchWidthOrHeight 0 follows the width, 1 the height, and values
//                       between blend the two (on a log scale, so 0.5 treats doubling the width and
//                       halving the height as no change); screenMatchMode "expand" picks the smaller
//                       of the two ratios (the whole layout is visible), "shrink" the larger
#include <cstdint>
#include <utility>

#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/result.hpp"

namespace engine {

enum class ScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode : std::uint8_t { MatchWidthOrHeight, Expand, Shrink };

template <>
struct EnumNames<ScaleMode> {
  static constexpr std::pair<ScaleMode, const char*> values[] = {
      {ScaleMode::ConstantPixelSize, "constantPixelSize"}, {ScaleMode::ScaleWithScreenSize, "scaleWithScreenSize"}};
};

template <>
struct EnumNames<ScreenMatchMode> {
  static constexpr std::pair<ScreenMatchMode, const char*> values[] = {
      {ScreenMatchMode::MatchWidthOrHeight, "matchWidthOrHeight"},
      {ScreenMatchMode::Expand, "expand"},
      {ScreenMatchMode::Shrink, "shrink"}};
};

class CanvasScaler : public Component {
 public:
  // Asked by the layout, nothing to do per frame: it stays out of the per-frame loop.
  CanvasScaler() { skipFrameSteps(); }

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  float scaleFactor = 1;  // constantPixelSize only

  // Pixels per canvas unit for a window of this size (1 for sizes that cannot be scaled to).
  float scaleFor(Vec2 screen) const;

  // What is wrong with the values, or ok.
  Result<void> validate() const;
};

}  // namespace engine
