#pragma once
// Where content sits inside a box: the nine anchors of a text label and of a layout group's children.
#include <cstdint>
#include <utility>

#include "platform/content/field_codec.hpp"
#include "platform/render/renderer.hpp"

namespace engine {

enum class TextAnchor : std::uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::pair<TextAnchor, const char*> values[] = {
      {TextAnchor::UpperLeft, "upperLeft"},       {TextAnchor::UpperCenter, "upperCenter"},
      {TextAnchor::UpperRight, "upperRight"},     {TextAnchor::MiddleLeft, "middleLeft"},
      {TextAnchor::MiddleCenter, "middleCenter"}, {TextAnchor::MiddleRight, "middleRight"},
      {TextAnchor::LowerLeft, "lowerLeft"},       {TextAnchor::LowerCenter, "lowerCenter"},
      {TextAnchor::LowerRight, "lowerRight"}};
};

// 0 for the left column, 0.5 for the centre, 1 for the right.
constexpr float anchorColumn(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 for the upper row, 0.5 for the middle, 1 for the lower.
constexpr float anchorRow(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

constexpr HAlign horizontalAlign(TextAnchor a) {
  return static_cast<HAlign>(static_cast<int>(a) % 3);
}
constexpr VAlign verticalAlign(TextAnchor a) {
  return static_cast<VAlign>(static_cast<int>(a) / 3);
}

}  // namespace engine
