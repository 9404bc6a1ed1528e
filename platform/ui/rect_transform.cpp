#include "platform/ui/rect_transform.hpp"

namespace engine {

Rect RectTransform::placeIn(const Rect& parent) const {
  const Vec2 parentMin{parent.x, parent.y};
  const Vec2 parentSize{parent.w, parent.h};
  const Vec2 lo{parentMin.x + anchorMin.x * parentSize.x, parentMin.y + anchorMin.y * parentSize.y};
  const Vec2 hi{parentMin.x + anchorMax.x * parentSize.x, parentMin.y + anchorMax.y * parentSize.y};
  const Vec2 span = hi - lo;
  const Vec2 size = span + sizeDelta;
  // The anchors' reference point lies between them at the pivot's proportions.
  const Vec2 pivotAt{lo.x + span.x * pivot.x + anchoredPosition.x, lo.y + span.y * pivot.y + anchoredPosition.y};
  return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

void RectTransform::setOffsets(Vec2 offMin, Vec2 offMax) {
  // offsetMin = min - anchorMinPoint and offsetMax = max - anchorMaxPoint, with the span between the
  // anchor points s: size = s + sizeDelta and min = ref + anchoredPosition - size * pivot.
  sizeDelta = offMax - offMin;
  anchoredPosition = {offMin.x + sizeDelta.x * pivot.x, offMin.y + sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  return offsetMin() + sizeDelta;
}

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint) {
  anchorMin = anchorMax = anchor;
  pivot = pivotPoint;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  setOffsets({0, 0}, {0, 0});
}

}  // namespace engine
