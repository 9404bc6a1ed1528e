/*
 * Reads paddings from content and computes the rectangles of a grid's cells. The arrangement first
 * settles how many cells a line holds, then sizes the block of used cells, aligns that block in
 * the padded area and finally walks the cells in fill order. It changes nothing in the component,
 * so the same inputs give the same cells.
 */
#include "platform/ui/grid_layout_group.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/value_text.hpp"

namespace engine {

Result<void> FieldCodec<Padding>::read(const json& j, Padding& out, BuildContext&) {
  if (!j.is_array() || j.size() != 4) return wrongKind(kind(), j);
  float v[4];
  for (std::size_t i = 0; i < 4; ++i) {
    if (!j[i].is_number()) return wrongKind(kind(), j);
    const double d = j[i].get<double>();
    // Checked as a double, before narrowing to float can lose the value's range.
    if (!std::isfinite(d) || std::fabs(d) > 1e7) return fail("the padding value " + j[i].dump() + " is out of range");
    v[i] = static_cast<float>(d);
  }
  // Assigned only once all four numbers have passed, so a failed read leaves `out` as it was.
  out = {v[0], v[1], v[2], v[3]};
  return {};
}

std::vector<Rect> GridLayoutGroup::arrange(const Rect& area, std::size_t count) const {
  std::vector<Rect> cells;
  if (count == 0) return cells;
  // Capped at 1048576 to keep the int arithmetic below in range; larger counts get only that many
  // cells.
  const int n = static_cast<int>(std::min<std::size_t>(count, 1u << 20));
  const float innerW = area.w - padding.left - padding.right;
  const float innerH = area.h - padding.top - padding.bottom;
  const Vec2 step = cellSize + spacing;

  // How many cells a line holds across each axis.
  auto fitting = [](float space, float stepLength, float spacingLength) {
    if (stepLength <= 0) return 1 << 20;
    // A line of k cells has k - 1 gaps, so lending the space one extra gap makes each cell cost
    // one whole step: width 320, cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001 absorbs
    // float rounding, and a line takes at least one cell even when none fits.
    return std::max(1, static_cast<int>(std::floor((space + spacingLength + 0.001f) / stepLength)));
  };
  int columns = 1, rows = 1;
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      columns = std::max(1, constraintCount);
      // Division rounded up: 7 cells in 3 columns need (7 + 2) / 3 = 3 rows.
      rows = (n + columns - 1) / columns;
      break;
    case GridConstraint::FixedRowCount:
      rows = std::max(1, constraintCount);
      columns = (n + rows - 1) / rows;
      break;
    case GridConstraint::Flexible:
      columns = fitting(innerW, step.x, spacing.x);
      rows = fitting(innerH, step.y, spacing.y);
      break;
  }
  const bool horizontal = startAxis == GridAxis::Horizontal;
  const int perLine = std::max(1, horizontal ? columns : rows);
  const int lines = (n + perLine - 1) / perLine;
  // Counts only columns in use, so 2 cells on a line with room for 5 are aligned as a block 2
  // wide.
  const int usedColumns = horizontal ? std::min(perLine, n) : lines;
  const int usedRows = horizontal ? lines : std::min(perLine, n);

  // The block of used cells, placed by the alignment (distances from the area's upper left corner).
  const float blockW = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
  const float blockH = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
  // The leftover goes negative when the block is too large: 200 of room for a block of 300,
  // centred, starts at -50 and overflows 50 on both sides.
  const float startX = padding.left + (innerW - blockW) * anchorColumn(childAlignment);
  const float startY = padding.top + (innerH - blockH) * anchorRow(childAlignment);

  const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
  cells.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    int column = horizontal ? i % perLine : i / perLine;
    int row = horizontal ? i / perLine : i % perLine;
    // Mirrored within the used block, so with 3 columns the first cell lands in column 2 and a
    // short last row stays against the right side.
    if (fromRight) column = usedColumns - 1 - column;
    if (fromBottom) row = usedRows - 1 - row;
    const float left = startX + column * step.x;
    const float top = startY + row * step.y;
    // Offsets so far run down from the top, while a Rect starts at its lower left with y up, hence
    // the subtraction of both `top` and the cell's height.
    cells.push_back({area.x + left, area.y + area.h - top - cellSize.y, cellSize.x, cellSize.y});
  }
  return cells;
}

Result<void> GridLayoutGroup::validate() const {
  if (cellSize.x < 0 || cellSize.y < 0) return fail("cellSize must not be negative, got " + pairText(cellSize));
  if (constraint != GridConstraint::Flexible && constraintCount < 1)
    return fail("constraintCount must be 1 or more for a fixed column or row count, got " +
                std::to_string(constraintCount));
  return {};
}

}  // namespace engine
