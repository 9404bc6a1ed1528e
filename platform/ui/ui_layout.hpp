#pragma once
// One layout of a canvas for a window size: every active element of its subtree in drawing order
// (parent before children, children in order), with its rectangle in window pixels and what its
// canvas groups make of it. Drawing and pointer hit tests both work from this.
#include <utility>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/render/renderer.hpp"

namespace engine {

class Canvas;

struct UiElement {
  GameObject* object = nullptr;
  Rect rect;             // window pixels, y down
  float unitPixels = 1;  // pixels per canvas unit here: the canvas scale times the objects' scale
  float alpha = 1;       // product of the canvas groups above and on it
  bool interactable = true;
  bool blocksRaycasts = true;
};

class UiLayout {
 public:
  UiLayout() = default;
  // Lays out the canvas's subtree for a window of this many pixels. Also records each element's
  // rectangle on its RectTransform.
  static UiLayout of(const Canvas& canvas, Vec2 screen);

  float scaleFactor() const { return scale_; }
  Vec2 screen() const { return screen_; }
  const std::vector<UiElement>& elements() const { return elements_; }
  const UiElement* find(const GameObject& object) const;

  // The elements under a window point whose graphic catches the pointer, topmost first.
  std::vector<const UiElement*> raycast(Vec2 point) const;

  // Canvas units (y up, origin at the lower left) to window pixels, for a window of screen pixels.
  static Rect toPixels(const Rect& canvasRect, float scale, Vec2 screen);

 private:
  struct Map;
  void visit(GameObject& object, const Rect& rect, const Map& map, float alpha, bool interactable, bool blocks,
             bool isRoot);

  float scale_ = 1;
  Vec2 screen_;
  std::vector<UiElement> elements_;
  // Each element's index by its object, sorted by object: built once a layout, read by hit tests.
  std::vector<std::pair<const GameObject*, std::size_t>> index_;
};

}  // namespace engine
