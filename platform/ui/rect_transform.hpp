#pragma once
// The place of a UI element inside its parent's rectangle, in canvas units with y up (the reference
// layout's units; the canvas scaler maps them to window pixels).
//
// The anchors pick two points of the parent's rectangle as fractions of its size ((0, 0) is its lower
// left corner, (1, 1) its upper right). Equal anchors pin the element to one point and sizeDelta is
// its size; spread anchors stretch it and sizeDelta is added to the span between them. The pivot is
// the element's own point (fractions of its size) that sits anchoredPosition away from the anchors'
// reference point; it is also the centre of the object's scale. The object's local position is an
// extra displacement (what a pop-in animation moves), normally zero.
//
// An object under a canvas without a RectTransform fills its parent's rectangle.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/renderer.hpp"

namespace engine {

class RectTransform : public Component {
 public:
  // Read by the layout, nothing to do per frame: it stays out of the per-frame loop.
  RectTransform() { skipFrameSteps(); }

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // The element's rectangle inside a parent rectangle; both in canvas units, y up, x/y the lower
  // left corner.
  Rect placeIn(const Rect& parent) const;

  // Sets the edges' distances from the anchors (lower left and upper right), keeping the anchors and
  // the pivot: offsets of 0 with anchors (0, 0) to (1, 1) fill the parent exactly.
  void setOffsets(Vec2 offsetMin, Vec2 offsetMax);
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;

  // Pins the element to one anchor point with a size (the usual way to place a button).
  void place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint = {0.5f, 0.5f});
  // Fills the parent.
  void stretch();

  // The element's rectangle in window pixels (y down) as the last layout of its canvas found it.
  const Rect& rect() const { return laidOut_; }
  void setLaidOutRect(const Rect& r) { laidOut_ = r; }

 private:
  Rect laidOut_;
};

}  // namespace engine
