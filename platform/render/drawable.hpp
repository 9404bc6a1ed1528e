#pragma once
// What the render system draws each frame: world drawables through the active camera, sorted by
// (layer order, sorting order, z), then screen overlays (UI canvases) in their own order.
#include "platform/core/math.hpp"
#include "platform/render/renderer.hpp"

namespace engine {

// Maps world units to window pixels for the frame being drawn.
struct WorldView {
  Vec2 center;           // camera position in world units
  float halfHeight = 5;  // orthographic size: half the visible height in world units
  Vec2 screen;           // output size in pixels

  float pixelsPerUnit() const { return screen.y / (2 * halfHeight); }
  Vec2 toScreen(Vec2 world) const {
    const float s = pixelsPerUnit();
    return {screen.x / 2 + (world.x - center.x) * s, screen.y / 2 - (world.y - center.y) * s};
  }
  Vec2 toWorld(Vec2 pixel) const {
    const float s = pixelsPerUnit();
    return {center.x + (pixel.x - screen.x / 2) / s, center.y - (pixel.y - screen.y / 2) / s};
  }
};

class WorldDrawable {
 public:
  virtual ~WorldDrawable() = default;
  virtual void drawWorld(Renderer& renderer, const WorldView& view) = 0;
  // Lower draws first. Ties are broken by z (higher z is further back, drawn first).
  virtual int sortingOrder() const { return 0; }
  virtual float sortingDepth() const { return 0; }
};

class OverlayDrawable {
 public:
  virtual ~OverlayDrawable() = default;
  virtual void drawOverlay(Renderer& renderer) = 0;
  virtual int overlayOrder() const { return 0; }
};

}  // namespace engine

namespace engine {

// Something whose opacity an animation can drive (a UI group, a shape).
class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual void setAlpha(float alpha) = 0;
  virtual float alpha() const = 0;
};

}  // namespace engine
