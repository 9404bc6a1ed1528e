/*
 * Turns a frame's path clicks and pointer events into button clicks, pressed looks and held
 * controls. Hit tests read layouts_, a cache of one layout per canvas, which layoutCanvases
 * rebuilds when layoutsValid_ is false; code that may change the UI clears that flag, and the next
 * reader pays for the new layout. A button press spans frames: Down stores it in presses_ by
 * pointer id, and Up clicks if the same button is still on top. Controls are instead worked out
 * afresh each frame from where the pointers are. Buttons and controls kept between frames are held
 * as Ref, and get() is tested before use.
 */
#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/on_screen_control.hpp"

namespace engine {

namespace {
constexpr Vec2 kDefaultScreen{1280, 720};
}

// An override wins over the renderer's output size, and the constant gives layouts a usable size
// when there is no render system.
Vec2 UiSystem::screenSize(const Engine& engine) const {
  if (screenOverride_) return *screenOverride_;
  if (auto* render = engine.system<RenderSystem>()) return render->renderer().outputSize();
  return kDefaultScreen;
}

// The order matters: clicks and pointer events may change the UI, so the focus, the looks and the
// controls come after them and see the result.
void UiSystem::deliverInput(Engine& engine) {
  layoutsValid_ = false;
  layouts_.clear();
  Input& input = engine.input();

  for (const ClickEvent& click : input.clicks()) handleClick(engine, click);

  if (!EventSystem::current(engine)) {
    // No event system: the UI takes no pointer input at all.
    releaseAll();
    // releaseAll empties only this system's own state, so the names already handed to Input must
    // be cleared separately.
    input.setPointerControls({});
    return;
  }

  // Fingers that touched and lifted within this frame still hold their control for this frame.
  std::vector<Vec2> taps;
  std::set<std::int64_t> downThisFrame;
  for (const PointerEvent& event : input.pointerEvents()) {
    handlePointer(engine, event);
    if (event.phase == PointerEvent::Phase::Down) downThisFrame.insert(event.id);
    // If id 3 goes down and up in this batch, its lift position becomes a tap. A finger that went
    // down in an earlier frame adds none, so its control is let go now.
    if (event.phase == PointerEvent::Phase::Up && downThisFrame.count(event.id)) taps.push_back(event.position);
  }
  layoutCanvases(engine);
  focus_.update(engine, layouts_, !downThisFrame.empty(), [this] { layoutsValid_ = false; });
  updatePressedLooks(engine);
  updateControls(engine, taps);
}

void UiSystem::sceneUnloading(Engine&) {
  releaseAll();
}

void UiSystem::layoutCanvases(Engine& engine) {
  if (layoutsValid_) return;
  layouts_.clear();
  const Vec2 screen = screenSize(engine);
  // Topmost canvas first: hitsAt relies on this order to put the topmost hit at the front.
  for (Canvas* canvas : canvasesTopmostFirst(engine)) layouts_.emplace_back(canvas, UiLayout::of(*canvas, screen));
  layoutsValid_ = true;
}

// An icon inside a button resolves to the button, and interactable is then read from the button's
// element, not the icon's. A graphic with no button or control above it becomes its own handler,
// so it still counts as a hit and can cover what lies below.
UiSystem::Hit UiSystem::handlerOf(const UiElement& element, const UiLayout& layout) const {
  Hit hit;
  hit.element = &element;
  // The event goes to the nearest button or control at or above the graphic, inside its canvas.
  for (GameObject* o = element.object; o; o = o->parent()) {
    const UiElement* own = layout.find(*o);
    if (!own) break;
    for (Button* b : o->getComponents<Button>())
      if (b->enabled()) {
        hit.button = b;
        break;
      }
    for (OnScreenControl* c : o->getComponents<OnScreenControl>())
      if (c->enabled()) {
        hit.control = c;
        break;
      }
    if (hit.button || hit.control) {
      hit.handler = o;
      hit.interactable = own->interactable;
      return hit;
    }
  }
  hit.handler = element.object;
  hit.interactable = element.interactable;
  return hit;
}

// Reads the cached layouts as they are, so callers run layoutCanvases first. The element pointers
// in the hits point into that cache and must not be kept past the next layout.
std::vector<UiSystem::Hit> UiSystem::hitsAt(Vec2 point) const {
  std::vector<Hit> hits;
  for (auto& [canvas, layout] : layouts_)
    for (const UiElement* e : layout.raycast(point)) hits.push_back(handlerOf(*e, layout));
  return hits;
}

GameObject* UiSystem::objectAt(Engine& engine, Vec2 point) {
  layoutCanvases(engine);
  auto hits = hitsAt(point);
  return hits.empty() ? nullptr : hits.front().handler;
}

void UiSystem::handlePointer(Engine& engine, const PointerEvent& event) {
  layoutCanvases(engine);
  switch (event.phase) {
    case PointerEvent::Phase::Down: {
      // Done before the hit test, so a press left over under a reused id cannot click later, even
      // when this touch lands on nothing.
      presses_.erase(event.id);
      const auto hits = hitsAt(event.position);
      if (hits.empty()) return;
      const Hit& top = hits.front();
      // A press on a disabled button is taken by it and goes nowhere.
      if (top.button && top.interactable && top.button->interactable) presses_[event.id] = {Ref<Button>(top.button)};
      return;
    }
    case PointerEvent::Phase::Move:
      return;
    case PointerEvent::Phase::Up: {
      auto it = presses_.find(event.id);
      if (it == presses_.end()) return;
      Button* pressed = it->second.button.get();
      // The press is used up before the checks below. Pressing A, sliding to B and lifting clicks
      // neither, because the top button is no longer the stored one.
      presses_.erase(it);
      if (!pressed) return;
      const auto hits = hitsAt(event.position);
      if (hits.empty()) return;
      const Hit& top = hits.front();
      if (top.button != pressed || !top.interactable || !pressed->interactable) return;
      pressed->setPressedLook(false);
      pressed->click();
      // The click may have changed the UI (a panel shown or hidden).
      layoutsValid_ = false;
      return;
    }
  }
}

// Works by path, not position, so a button covered by other UI can still be clicked. Each refusal
// is logged with its reason.
void UiSystem::handleClick(Engine& engine, const ClickEvent& click) {
  const std::string where = "click \"" + click.path + "\": ";
  GameObject* object = engine.findByPath(click.path);
  if (!object) {
    Log::line(where + "no object at this path");
    return;
  }
  Button* button = object->getComponent<Button>();
  if (!button) {
    Log::line(where + "the object has no Button");
    return;
  }
  if (!object->activeInHierarchy() || !button->enabled()) {
    Log::line(where + "the button is not active");
    return;
  }
  if (!EventSystem::current(engine)) {
    Log::line(where + "the scene has no EventSystem, so the UI takes no clicks");
    return;
  }
  layoutCanvases(engine);
  // Stays true when no layout contains the object; the button's own flag then decides alone.
  bool groupsAllow = true;
  for (auto& [canvas, layout] : layouts_)
    if (const UiElement* e = layout.find(*object)) groupsAllow = e->interactable;
  if (!button->interactable || !groupsAllow) {
    Log::line(where + "the button is not interactable");
    return;
  }
  button->click();
  layoutsValid_ = false;
}

void UiSystem::updatePressedLooks(Engine& engine) {
  // A button looks pressed while a pointer that pressed it is still down over it.
  std::vector<Ref<Button>> looking;
  if (!presses_.empty()) layoutCanvases(engine);
  for (auto& [id, press] : presses_) {
    Button* b = press.button.get();
    if (!b) continue;
    for (const Pointer& p : engine.input().pointers())
      if (p.id == id) {
        const auto hits = hitsAt(p.position);
        if (!hits.empty() && hits.front().button == b) looking.emplace_back(b);
      }
  }
  // Old looks are cleared before new ones are set, so a button in both lists ends up pressed. A
  // finger that slides off keeps its entry in presses_, and the look returns if it slides back.
  for (auto& ref : pressedLooks_)
    if (Button* b = ref.get()) b->setPressedLook(false);
  for (auto& ref : looking)
    if (Button* b = ref.get()) b->setPressedLook(true);
  pressedLooks_ = std::move(looking);
}

void UiSystem::updateControls(Engine& engine, const std::vector<Vec2>& taps) {
  std::vector<Vec2> points = taps;
  for (const Pointer& p : engine.input().pointers()) points.push_back(p.position);
  if (!points.empty()) layoutCanvases(engine);

  // A set, so two fingers on one control hold it once.
  std::set<OnScreenControl*> holding;
  for (Vec2 point : points) {
    const auto hits = hitsAt(point);
    // With a panel over a pedal, the first hit has no control: the loop stops there when
    // compatibility is off, and goes on down to the pedal when it is on.
    for (const Hit& hit : hits) {
      if (hit.control) {
        holding.insert(hit.control);
        break;
      }
      // Other UI on top takes the touch unless the kit lets controls be held through it.
      if (!uiCompatibility_) break;
    }
  }
  for (auto& ref : heldControls_)
    if (OnScreenControl* c = ref.get()) c->setHeld(false);
  heldControls_.clear();
  held_.clear();
  for (OnScreenControl* c : holding) {
    c->setHeld(true);
    heldControls_.emplace_back(c);
    // Names are collected in a set too: controls sharing a name read as one, held while either is.
    held_.insert(c->controlName);
  }
  engine.input().setPointerControls(held_);
}

// Forgetting the presses means that a finger still down now will not click anything when it lifts.
void UiSystem::releaseAll() {
  for (auto& ref : pressedLooks_)
    if (Button* b = ref.get()) b->setPressedLook(false);
  pressedLooks_.clear();
  presses_.clear();
  for (auto& ref : heldControls_)
    if (OnScreenControl* c = ref.get()) c->setHeld(false);
  heldControls_.clear();
  held_.clear();
}

}  // namespace engine
