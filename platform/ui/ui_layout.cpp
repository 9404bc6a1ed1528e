/*
 * Flattens a canvas's object tree into a list of elements with pixel rectangles, then answers
 * object lookups and pointer queries from that list. `of` picks the scale and starts `visit` at
 * the root; `visit` recurses depth first, passing rectangle, map and group state by value so
 * siblings can't affect one another. Rectangles stay unscaled in canvas units on the way down, and
 * the map and pixel conversion are applied only when an element is recorded. `find` needs the
 * index that `of` sorts after the walk, and `raycast` relies on elements_ being in drawing order.
 */
#include "platform/ui/ui_layout.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/grid_layout_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"

namespace engine {

// From an element's own layout space to canvas space: per-axis scale, then offset.
struct UiLayout::Map {
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};

  Vec2 apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
  Rect applyRect(const Rect& r) const {
    // A negative scale swaps the two corners, so the result is rebuilt from their minimum and
    // absolute difference, which keeps width and height non-negative.
    const Vec2 a = apply(Vec2{r.x, r.y});
    const Vec2 b = apply(Vec2{r.x + r.w, r.y + r.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  }
  // This map after scaling by s about the point `about` (in this map's input space).
  Map scaledAbout(Vec2 about, Vec2 s) const {
    Map m;
    m.scale = {scale.x * s.x, scale.y * s.y};
    // This offset keeps `about` in place: from the identity map, about 100 with s 2 gives offset
    // -100, so 100 still maps to 100 while 110 maps to 120.
    m.offset = apply(Vec2{about.x * (1 - s.x), about.y * (1 - s.y)});
    return m;
  }
};

Rect UiLayout::toPixels(const Rect& r, float scale, Vec2 screen) {
  // The rectangle's top edge becomes its pixel y. With scale 2 and a screen 720 high, y 20 and h
  // 50 give 720 - 70 * 2 = 580.
  return {r.x * scale, screen.y - (r.y + r.h) * scale, r.w * scale, r.h * scale};
}

UiLayout UiLayout::of(const Canvas& canvas, Vec2 screen) {
  UiLayout layout;
  layout.screen_ = screen;
  // The negated test also catches NaN, and the early return leaves an empty layout with scale 1.
  if (!(screen.x > 0 && screen.y > 0)) return layout;  // a minimised window shows nothing
  layout.scale_ = canvas.scaleFor(screen);
  const Rect full{0, 0, screen.x / layout.scale_, screen.y / layout.scale_};
  layout.visit(canvas.gameObject(), full, Map{}, 1, true, true, true);
  // std::less orders pointers to unrelated objects consistently, which a plain < does not promise;
  // `find` must search with the same ordering.
  std::sort(layout.index_.begin(), layout.index_.end(),
            [](const auto& a, const auto& b) { return std::less<const GameObject*>()(a.first, b.first); });
  return layout;
}

void UiLayout::visit(GameObject& object, const Rect& rect, const Map& parentMap, float alpha, bool interactable,
                     bool blocks, bool isRoot) {
  if (!object.activeSelf()) return;
  if (!isRoot)
    if (auto* nested = object.getComponent<Canvas>(); nested && !nested->enabled()) return;

  Map map = parentMap;
  Rect own = rect;
  if (!isRoot) {
    // The object's scale works about the element's pivot; its local position moves it.
    const Vec3 lp = object.localPosition();
    own.x += lp.x;
    own.y += lp.y;
    Vec2 pivot{0.5f, 0.5f};
    if (auto* rt = object.getComponent<RectTransform>()) pivot = rt->pivot;
    const Vec3 s = object.localScale();
    map = parentMap.scaledAbout({own.x + own.w * pivot.x, own.y + own.h * pivot.y}, {s.x, s.y});
  }
  for (CanvasGroup* group : object.getComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    // The reset drops what was inherited and also what earlier groups on this object contributed.
    // With 0.5 inherited, a group of 0.8 gives 0.4, or 0.8 if it ignores its parents.
    if (group->ignoreParentGroups) {
      alpha = 1;
      interactable = true;
      blocks = true;
    }
    alpha *= group->alpha();
    interactable = interactable && group->interactable;
    blocks = blocks && group->blocksRaycasts;
  }

  UiElement element;
  element.object = &object;
  element.rect = toPixels(map.applyRect(own), scale_, screen_);
  element.unitPixels = scale_ * std::fabs(map.scale.y);
  element.alpha = alpha;
  element.interactable = interactable;
  element.blocksRaycasts = blocks;
  if (auto* rt = object.getComponent<RectTransform>()) rt->setLaidOutRect(element.rect);
  // An index is stored because elements_ may reallocate as it grows; it must be taken before the
  // push_back.
  index_.emplace_back(&object, elements_.size());
  elements_.push_back(element);

  // The children laid out: the active ones that are not destroyed (laying out changes neither).
  const auto laidOut = [](const std::shared_ptr<GameObject>& child) {
    return child->activeSelf() && !child->destroyed();
  };
  std::vector<Rect> cells;
  // The count uses the same test as the loop below, so cell i belongs to the i-th laid-out child
  // and skipped children leave no gap.
  if (auto* grid = object.getComponent<GridLayoutGroup>(); grid && grid->enabled())
    cells = grid->arrange(
        own, static_cast<std::size_t>(std::count_if(object.children().begin(), object.children().end(), laidOut)));
  std::size_t i = 0;
  for (auto& shared : object.children()) {
    if (!laidOut(shared)) continue;
    GameObject& child = *shared;
    Rect childRect = own;
    if (i < cells.size())
      childRect = cells[i];
    else if (auto* rt = child.getComponent<RectTransform>())
      childRect = rt->placeIn(own);
    visit(child, childRect, map, alpha, interactable, blocks, false);
    ++i;
  }
}

const UiElement* UiLayout::find(const GameObject& object) const {
  const auto it = std::lower_bound(index_.begin(), index_.end(), &object, [](const auto& entry, const GameObject* o) {
    return std::less<const GameObject*>()(entry.first, o);
  });
  return it == index_.end() || it->first != &object ? nullptr : &elements_[it->second];
}

std::vector<const UiElement*> UiLayout::raycast(Vec2 point) const {
  std::vector<const UiElement*> hits;
  // Reverse drawing order puts the topmost element first. Interactability is not tested, so a
  // non-interactable element still appears among the hits.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    const UiElement& e = *it;
    if (!e.blocksRaycasts || !e.rect.contains(point)) continue;
    bool catches = false;
    for (auto& c : e.object->components()) {
      if (c->destroyed() || !c->enabled()) continue;
      if (auto* image = dynamic_cast<const UiImage*>(c.get())) catches = catches || image->raycastTarget;
      if (auto* text = dynamic_cast<const Text*>(c.get())) catches = catches || text->raycastTarget;
    }
    if (catches) hits.push_back(&e);
  }
  return hits;
}

}  // namespace engine
