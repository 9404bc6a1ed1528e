#pragma once
// Lays its active children out in a grid of equal cells inside its own rectangle (minus padding),
// overriding their own RectTransforms. Cells are filled from startCorner along startAxis; with the
// constraint "flexible" as many cells fit on a line as the width (or height) allows, otherwise the
// column or row count is fixed. The block of cells is placed in the rectangle by childAlignment, and
// when it is larger than the rectangle it overflows evenly around that alignment point.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/result.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/text_anchor.hpp"

namespace engine {

// Inner margins of a layout group in canvas units, written [left, right, top, bottom].
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const Padding&) const = default;
};

template <>
struct FieldCodec<Padding> {
  static const char* kind() { return "an array of 4 numbers [left, right, top, bottom]"; }
  static Result<void> read(const json& j, Padding& out, BuildContext& ctx);
  static json write(const Padding& p) { return json::array({p.left, p.right, p.top, p.bottom}); }
};

enum class GridCorner : std::uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis : std::uint8_t { Horizontal, Vertical };
enum class GridConstraint : std::uint8_t { Flexible, FixedColumnCount, FixedRowCount };

template <>
struct EnumNames<GridCorner> {
  static constexpr std::pair<GridCorner, const char*> values[] = {{GridCorner::UpperLeft, "upperLeft"},
                                                                  {GridCorner::UpperRight, "upperRight"},
                                                                  {GridCorner::LowerLeft, "lowerLeft"},
                                                                  {GridCorner::LowerRight, "lowerRight"}};
};
template <>
struct EnumNames<GridAxis> {
  static constexpr std::pair<GridAxis, const char*> values[] = {{GridAxis::Horizontal, "horizontal"},
                                                                {GridAxis::Vertical, "vertical"}};
};
template <>
struct EnumNames<GridConstraint> {
  static constexpr std::pair<GridConstraint, const char*> values[] = {
      {GridConstraint::Flexible, "flexible"},
      {GridConstraint::FixedColumnCount, "fixedColumnCount"},
      {GridConstraint::FixedRowCount, "fixedRowCount"}};
};

class GridLayoutGroup : public Component {
 public:
  Padding padding;
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  // The cells of `count` children inside `area`; canvas units, y up, x/y the lower left corner.
  std::vector<Rect> arrange(const Rect& area, std::size_t count) const;

  Result<void> validate() const;
};

}  // namespace engine
