/*
 * Collects pointers to drawables and draws a frame of them into a renderer, either the system's
 * own or one passed in. Both entries go through drawInto, which works out the camera's view, draws
 * the sky and the sorted world, then the overlays without a clip. Drawing runs over copies of the
 * registration lists, so a drawable may register or unregister from inside its own draw call. The
 * lists hold plain pointers and own nothing, so a drawable must be removed before it is destroyed.
 */
#include "platform/render/render_system.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"

namespace engine {

namespace {

constexpr float kDefaultHalfHeight = 5;
// Without a camera there is no world to see: the frame is cleared to this and only overlays draw.
constexpr Color kNoCameraClear = Color::rgb(0x202020);

template <class T>
void addOnce(std::vector<T*>& list, T* item) {
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void removeFrom(std::vector<T*>& list, std::vector<T*>& drawing, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
  // The slot is blanked rather than erased, because drawInto may be walking this list by index:
  // erasing would shift the rest and skip one.
  std::replace(drawing.begin(), drawing.end(), item, static_cast<T*>(nullptr));
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {
  view_.halfHeight = kDefaultHalfHeight;
  view_.screen = renderer_->outputSize();
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::addWorld(WorldDrawable* drawable) {
  addOnce(world_, drawable);
}
void RenderSystem::removeWorld(WorldDrawable* drawable) {
  removeFrom(world_, drawingWorld_, drawable);
}
void RenderSystem::addOverlay(OverlayDrawable* drawable) {
  addOnce(overlays_, drawable);
}
void RenderSystem::removeOverlay(OverlayDrawable* drawable) {
  removeFrom(overlays_, drawingOverlays_, drawable);
}

void RenderSystem::render(Engine& engine) {
  if (!drawing_) return;
  view_ = drawInto(engine, *renderer_);
}

void RenderSystem::drawFrame(Engine& engine, Renderer& target) {
  drawInto(engine, target);
}

// A call made while another frame is being drawn gets a view computed for its target, but draws
// nothing into it.
WorldView RenderSystem::drawInto(Engine& engine, Renderer& target) {
  WorldView view;
  view.screen = target.outputSize();
  view.halfHeight = kDefaultHalfHeight;
  const Camera* camera = Camera::main(engine);
  if (camera) {
    view.center = camera->gameObject().position().xy();
    // Zero, negative, infinite or NaN sizes keep the default half height of 5.
    if (std::isfinite(camera->orthographicSize) && camera->orthographicSize > 0)
      view.halfHeight = camera->orthographicSize;
  }
  // A drawable that draws a frame itself (a screenshot taken from inside one) must not disturb the
  // lists of the frame around it.
  if (drawDepth_ > 0) return view;
  ++drawDepth_;

  target.beginFrame(camera ? camera->skyBottom : kNoCameraClear);
  if (camera && target.showsWorld()) {
    target.fillVerticalGradient({0, 0, view.screen.x, view.screen.y}, camera->skyTop, camera->skyBottom);
    // Keys read once; a depth that is not a number sorts as 0 (it would break the ordering).
    struct Keyed {
      int order;
      float depth;
      WorldDrawable* drawable;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(world_.size());
    for (WorldDrawable* d : world_) {
      const float depth = d->sortingDepth();
      keyed.push_back({d->sortingOrder(), std::isnan(depth) ? 0.0f : depth, d});
    }
    // Order -100 draws before order 0; within one order, depth 10 draws before depth 2. Equal
    // pairs keep the order in which they registered.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      if (a.order != b.order) return a.order < b.order;
      return a.depth > b.depth;  // further back first
    });
    drawingWorld_.clear();
    for (const Keyed& k : keyed) drawingWorld_.push_back(k.drawable);
    // Each slot is read just before its draw, so a drawable removed by an earlier one in this
    // frame is found null and skipped.
    for (std::size_t i = 0; i < drawingWorld_.size(); ++i)
      if (WorldDrawable* d = drawingWorld_[i]) d->drawWorld(target, view);
    drawingWorld_.clear();
  }
  // A world drawable may have left a clip set, which would cut off the overlays.
  target.setClip(std::nullopt);

  drawingOverlays_ = overlays_;
  std::stable_sort(
      drawingOverlays_.begin(), drawingOverlays_.end(),
      [](const OverlayDrawable* a, const OverlayDrawable* b) { return a->overlayOrder() < b->overlayOrder(); });
  for (std::size_t i = 0; i < drawingOverlays_.size(); ++i)
    if (OverlayDrawable* d = drawingOverlays_[i]) d->drawOverlay(target);
  drawingOverlays_.clear();
  target.setClip(std::nullopt);

  target.endFrame();
  --drawDepth_;
  return view;
}

}  // namespace engine
