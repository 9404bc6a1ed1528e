/*
 * Keeps the enabled canvases in one shared list and registers each with the render system as an
 * overlay. When drawn, a root canvas lays out its tree, sets the tints of buttons and on-screen
 * controls, then paints images and texts, with the UI focus last. Disabling a canvas undoes both
 * registrations, and canvasesTopmostFirst() reads the same list to give the reverse of the drawing
 * order.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <atomic>

#include "platform/core/engine.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/on_screen_control.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/ui_system.hpp"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_enableSequence{0};
// Enabled canvases on active objects, of every engine alive on this thread: the UI system finds
// them without walking the whole scene every frame.
std::vector<Canvas*>& enabledCanvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

bool Canvas::isRoot() const {
  // The walk starts at the parent, so the canvas does not find itself.
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (o->getComponent<Canvas>()) return false;
  return true;
}

float Canvas::scaleFor(Vec2 screen) const {
  for (CanvasScaler* scaler : gameObject().getComponents<CanvasScaler>())
    if (scaler->enabled()) return scaler->scaleFor(screen);
  return 1;
}

Canvas::~Canvas() {
  auto& list = enabledCanvases();
  // Does nothing if onDisable() already took the canvas out; otherwise a dead pointer would stay
  // for canvasesTopmostFirst() to follow.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::onEnable() {
  // A fresh number on each enable lifts a canvas that was switched off and on again above others
  // of its sortOrder.
  sequence_ = ++g_enableSequence;
  enabledCanvases().push_back(this);
  registerOverlay();
}

// A render system added after the canvas was enabled still gets it.
void Canvas::update() {
  if (!registeredWith_) registerOverlay();
}

void Canvas::onDisable() {
  auto& list = enabledCanvases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The stored pointer is compared before it is used: if the engine's render system is gone or
  // replaced, the old one is not touched.
  if (registeredWith_ && engine().system<RenderSystem>() == registeredWith_) registeredWith_->removeOverlay(this);
  registeredWith_ = nullptr;
}

void Canvas::registerOverlay() {
  if (registeredWith_) return;
  if (auto* render = engine().system<RenderSystem>()) {
    render->addOverlay(this);
    registeredWith_ = render;
  }
}

void Canvas::drawOverlay(Renderer& renderer) {
  // Nested canvases are registered as overlays too; drawing them here would paint their subtree a
  // second time, after the root has drawn it.
  if (!isRoot() || !isActiveAndEnabled()) return;
  const UiLayout layout = UiLayout::of(*this, renderer.outputSize());
  drawLayout(renderer, layout);
  if (!renderer.keepsDrawing()) return;
  if (auto* ui = engine().system<UiSystem>()) ui->focus().draw(renderer, layout, engine().time().unscaledTime);
}

void Canvas::drawLayout(Renderer& renderer, const UiLayout& layout) {
  // Looks first: a button's target image may be drawn before the button's own object.
  for (const UiElement& e : layout.elements()) {
    for (Button* b : e.object->getComponents<Button>())
      if (b->enabled())
        if (UiImage* image = b->target()) image->setTint(b->currentTint(e.interactable));
    // When a button and a control on one object share an image, the control's tint is set last and
    // stays.
    for (OnScreenControl* c : e.object->getComponents<OnScreenControl>())
      if (c->enabled())
        if (UiImage* image = c->target()) {
          image->setTint(c->currentTint());
          image->setPressedLook(c->looksHeld());
        }
  }
  // Tints and pressed looks are set even when the renderer keeps nothing, so they are current in a
  // headless run; only the painting is skipped.
  if (!renderer.keepsDrawing()) return;
  for (const UiElement& e : layout.elements()) {
    if (e.alpha <= 0) continue;
    // Most elements are only containers: a look-up each is cheaper than a cast of each component.
    if (!e.object->getComponent<UiImage>() && !e.object->getComponent<Text>()) continue;
    // Painting in component order puts a text over an image that comes before it on the same
    // object.
    for (auto& c : e.object->components()) {
      if (c->destroyed() || !c->enabled()) continue;
      if (auto* image = dynamic_cast<const UiImage*>(c.get()))
        image->draw(renderer, e);
      else if (auto* text = dynamic_cast<const Text*>(c.get()))
        text->draw(renderer, e);
    }
  }
}

std::vector<Canvas*> canvasesTopmostFirst(const Engine& engine) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : enabledCanvases())
    if (&c->engine() == &engine && !c->destroyed() && c->isRoot()) canvases.push_back(c);
  // Sort orders 5 and 0 come out as 5, 0; between two canvases of equal order, sequence 7 comes
  // before 3.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder > b->sortOrder;
    return a->enableSequence() > b->enableSequence();
  });
  return canvases;
}

}  // namespace engine
