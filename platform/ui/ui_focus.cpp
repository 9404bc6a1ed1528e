/*
 * Each frame, update finds the front focus group, gathers the buttons in it that can be pressed,
 * keeps or replaces the focused one, then turns navigation input into a move or a click. It works
 * on the rectangles of the layouts passed in, so these must already describe the current frame.
 * The front group, the focused button and the shown flag carry over between frames, and draw
 * relies on the last two. Candidates are gathered anew each time, so a button that was hidden or
 * disabled loses the focus on the next update.
 */
#include "platform/ui/ui_focus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/focus_group.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_layout.hpp"

namespace engine {

namespace {

// An object counts as within itself, and a null ancestor matches nothing.
bool isWithin(const GameObject* object, const GameObject* ancestor) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// The group a button belongs to: the nearest enabled group at or above it.
const FocusGroup* owningGroup(const GameObject& object) {
  // The nearest group wins, so an outer group never gets the buttons of an enabled group nested in
  // it. A disabled group is passed over, and its buttons fall to the next enabled one above.
  for (const GameObject* o = &object; o; o = o->parent())
    for (FocusGroup* g : o->getComponents<FocusGroup>())
      if (g->enabled()) return g;
  return nullptr;
}

Button* enabledButton(GameObject& object) {
  for (Button* b : object.getComponents<Button>())
    if (b->enabled()) return b;
  return nullptr;
}

// A rounded rectangle as a closed outline, corners in eight steps each.
std::vector<Vec2> roundedOutline(const Rect& r, float radius) {
  // Half the smaller side is the limit at which two corner arcs meet: a 100 by 40 rectangle gets
  // at most 20.
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                           {r.x + r.w - radius, r.y + r.h - radius},
                           {r.x + radius, r.y + r.h - radius},
                           {r.x + radius, r.y + radius}};
  constexpr int kSteps = 8;
  constexpr float kQuarter = 1.5707963f;
  std::vector<Vec2> points;
  for (int corner = 0; corner < 4; ++corner) {
    // Corner 0 is the upper right and starts at minus 90 degrees, which is straight up with y
    // down. Each further corner starts a quarter turn later, so the angles must stay in step with
    // the order of centres. The straight sides come from joining the end of one arc to the start
    // of the next.
    const float start = -kQuarter + static_cast<float>(corner) * kQuarter;
    for (int i = 0; i <= kSteps; ++i) {
      const float a = start + kQuarter * static_cast<float>(i) / kSteps;
      points.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
    }
  }
  return points;
}

}  // namespace

// The first layout that holds an enabled group wins, so the order of layouts decides between
// canvases. Within a layout the element with the greatest address wins, which means the latest one
// as long as find returns pointers into one array. layoutOut is written only when a group is
// returned.
FocusGroup* UiFocus::frontGroup(const Engine& engine, const Layouts& layouts, const UiLayout** layoutOut) {
  const auto groups = FocusGroup::enabledGroups(engine);
  for (auto& [canvas, layout] : layouts) {
    FocusGroup* best = nullptr;
    const UiElement* bestElement = nullptr;
    for (FocusGroup* g : groups) {
      const UiElement* e = layout.find(g->gameObject());
      if (e && (!bestElement || e > bestElement)) {
        best = g;
        bestElement = e;
      }
    }
    if (best) {
      *layoutOut = &layout;
      return best;
    }
  }
  return nullptr;
}

// The button and its layout element must both allow interaction. The cancel button goes through
// this test too, without having to be a candidate.
bool UiFocus::pressable(const Button& button, const UiLayout& layout) {
  const UiElement* e = layout.find(button.gameObject());
  return e && button.enabled() && button.interactable && e->interactable && button.gameObject().activeInHierarchy();
}

std::vector<UiFocus::Candidate> UiFocus::focusable(const FocusGroup& group, const UiLayout& layout) {
  std::vector<Candidate> out;
  for (const UiElement& e : layout.elements()) {
    if (!isWithin(e.object, &group.gameObject()) || e.alpha <= 0 || e.rect.w <= 0 || e.rect.h <= 0) continue;
    Button* b = enabledButton(*e.object);
    if (!b || owningGroup(*e.object) != &group || !pressable(*b, layout)) continue;
    out.push_back({b, e.rect});
  }
  return out;
}

// A remembered or first selected button counts only while it is among the candidates; otherwise
// the next rule decides. The result is null when there are no candidates.
Button* UiFocus::initialFocus(const FocusGroup& group, const std::vector<Candidate>& candidates) {
  auto offered = [&](Button* b) {
    return b && std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.button == b; });
  };
  if (Button* b = group.remembered.get(); offered(b)) return b;
  if (Button* b = group.firstSelected.get(); offered(b)) return b;
  // Reading order: the top row first (rows within half a button's height), then from the left.
  const Candidate* best = nullptr;
  for (const Candidate& c : candidates) {
    if (!best) {
      best = &c;
      continue;
    }
    // With the best so far centred at y 100 and 40 high, a centre at y 75 is a higher row and wins
    // outright, while one at y 85 is in the same row and wins only if it is further left.
    const float dy = c.rect.center().y - best->rect.center().y;
    if (dy < -best->rect.h / 2 || (std::abs(dy) <= best->rect.h / 2 && c.rect.center().x < best->rect.center().x))
      best = &c;
  }
  return best ? best->button : nullptr;
}

Button* UiFocus::neighbour(const std::vector<Candidate>& candidates, const Rect& from, Direction direction) {
  const Vec2 axis = direction == Direction::Up     ? Vec2{0, -1}
                    : direction == Direction::Down ? Vec2{0, 1}
                    : direction == Direction::Left ? Vec2{-1, 0}
                                                   : Vec2{1, 0};
  const Vec2 origin = from.center();
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Candidate& c : candidates) {
    // Only a button wholly past the focused one's edge lies in that direction (a button below and
    // a little to the right is not "to the right").
    const Rect& r = c.rect;
    // Lets buttons that touch, or overlap by a rounding error, still count as lying beyond the
    // edge.
    constexpr float kSlack = 1;
    const bool beyond = direction == Direction::Up     ? r.y + r.h <= from.y + kSlack
                        : direction == Direction::Down ? r.y >= from.y + from.h - kSlack
                        : direction == Direction::Left ? r.x + r.w <= from.x + kSlack
                                                       : r.x >= from.x + from.w - kSlack;
    if (!beyond) continue;
    const Vec2 d{r.center().x - origin.x, r.center().y - origin.y};
    const float along = d.x * axis.x + d.y * axis.y;
    // The cross product with a unit axis is the sideways distance from the line straight ahead.
    const float across = std::abs(d.x * axis.y - d.y * axis.x);
    // Straight ahead beats diagonally nearer: a button beside the way counts twice its offset.
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = c.button;
    }
  }
  return best;
}

void UiFocus::update(Engine& engine, const Layouts& layouts, bool pointerUsed, const std::function<void()>& clicked) {
  Input& input = engine.input();
  if (pointerUsed) visible_ = false;

  const UiLayout* layout = nullptr;
  FocusGroup* group = frontGroup(engine, layouts, &layout);
  // The change may also be to no group at all. visible_ is left as it is, so a shown focus stays
  // shown when another group comes to the front.
  if (group != front_.get()) {
    if (FocusGroup* previous = front_.get()) previous->remembered = focused_;
    front_ = Ref<FocusGroup>(group);
    focused_ = {};
  }
  if (!group) return;

  const auto candidates = focusable(*group, *layout);
  const auto rectOf = [&](const Button* b) -> const Rect* {
    for (const Candidate& c : candidates)
      if (c.button == b) return &c.rect;
    return nullptr;
  };
  // Also covers a focus just cleared by a group change, since null is never a candidate.
  if (!rectOf(focused_.get())) focused_ = Ref<Button>(initialFocus(*group, candidates));

  const auto pressed = [&](Key key, PadButton pad) {
    return input.keyPressedThisFrame(key) || input.padPressedThisFrame(pad);
  };
  // One step per frame at most: later tests overwrite earlier ones, so Right wins when several
  // directions are pressed together.
  std::optional<Direction> direction;
  if (pressed(Key::Up, PadButton::Up)) direction = Direction::Up;
  if (pressed(Key::Down, PadButton::Down)) direction = Direction::Down;
  if (pressed(Key::Left, PadButton::Left)) direction = Direction::Left;
  if (pressed(Key::Right, PadButton::Right)) direction = Direction::Right;
  if (direction) {
    // The first key only shows where the focus is.
    if (visible_)
      if (const Rect* from = rectOf(focused_.get()))
        if (Button* next = neighbour(candidates, *from, *direction)) focused_ = Ref<Button>(next);
    visible_ = true;
  }
  group->remembered = focused_;

  const bool confirm = input.keyPressedThisFrame(Key::Enter) || input.keyPressedThisFrame(Key::Space) ||
                       input.padPressedThisFrame(PadButton::A);
  if (confirm) {
    if (Button* b = focused_.get()) {
      visible_ = true;
      b->click();
      clicked();
      // The click may have changed the UI, so the group, layout and candidates are not used after
      // it. Leaving here also keeps a confirm and a cancel in the same frame from both acting.
      return;
    }
  }

  const bool escape = group->escapeCancels && input.keyPressedThisFrame(Key::Escape);
  if (escape || input.padPressedThisFrame(PadButton::B)) {
    Button* cancel = group->cancelButton.get();
    // Leaving before consumePress keeps the Escape press available when there is nothing to
    // cancel.
    if (!cancel || !pressable(*cancel, *layout)) return;
    if (escape) input.consumePress(Key::Escape);
    cancel->click();
    clicked();
  }
}

void UiFocus::draw(Renderer& renderer, const UiLayout& layout, double unscaledTime) const {
  if (!visible()) return;
  Button* button = focused_.get();
  const UiElement* e = layout.find(button->gameObject());
  if (!e || e->alpha <= 0) return;
  const float unit = e->unitPixels;
  const float margin = 9 * unit;
  const Rect ring{e->rect.x - margin, e->rect.y - margin, e->rect.w + 2 * margin, e->rect.h + 2 * margin};
  // The radius for a button without a target image. Adding the margin to a corner radius keeps the
  // ring parallel to the corner it surrounds.
  float radius = 16 * unit + margin;
  if (const UiImage* image = button->target()) {
    if (image->shape == ImageShape::Circle)
      radius = std::min(ring.w, ring.h) / 2;
    else if (image->shape == ImageShape::RoundedRect)
      radius = image->cornerRadius * unit + margin;
    else
      radius = margin;
  }
  const auto outline = roundedOutline(ring, radius);
  // A slow pulse catches the eye without flashing.
  const float pulse = 0.85f + 0.15f * static_cast<float>(std::sin(unscaledTime * 5.0));
  // The wider dark line goes first, so 3 units of it remain on either side of the bright one as a
  // contrasting rim.
  renderer.drawPolyline(outline, 14 * unit, Color::rgb(0x1a1a2e, 0.8f * e->alpha), true);
  renderer.drawPolyline(outline, 8 * unit, Color::rgb(0xffc928, pulse * e->alpha), true);
}

}  // namespace engine
