/*
 * Draws the physics world's debug overlay through an adapter that lives on the stack for one call
 * of drawWorld(). The overlay hands the adapter shapes in world units; it maps their points to
 * pixels with the frame's view and passes them on to the renderer.
 */
#include "platform/runtime/physics_debug_layer.hpp"

#include <vector>

#include "platform/physics/physics_debug_overlay.hpp"

namespace engine {

namespace {

// The overlay's world-unit drawing, mapped into the frame's pixels.
class ScreenDrawing : public DebugDrawing {
 public:
  ScreenDrawing(Renderer& renderer, const WorldView& view) : renderer_(renderer), view_(view) {}

  Area visibleArea() const override {
    const float halfH = view_.halfHeight;
    // The width follows the screen's shape: a half height of 5 on 1280×720 gives a half width of
    // about 8.89. A screen of no height gets a square area instead of a division by zero.
    const float halfW = view_.screen.y > 0 ? halfH * view_.screen.x / view_.screen.y : halfH;
    return {{view_.center.x - halfW, view_.center.y - halfH}, {view_.center.x + halfW, view_.center.y + halfH}};
  }
  void polyline(std::span<const Vec2> points, float width, Color colour, bool closed) override {
    pixels_.clear();
    for (const Vec2& p : points) pixels_.push_back(view_.toScreen(p));
    renderer_.drawPolyline(pixels_, width, colour, closed);
  }
  void dot(Vec2 centre, float size, Color colour) override {
    const Vec2 s = view_.toScreen(centre);
    renderer_.fillRect({s.x - size / 2, s.y - size / 2, size, size}, colour);
  }

 private:
  Renderer& renderer_;
  const WorldView& view_;
  std::vector<Vec2> pixels_;
};

}  // namespace

void PhysicsDebugLayer::drawWorld(Renderer& renderer, const WorldView& view) {
  if (!world_.debugDraw()) return;
  ScreenDrawing drawing(renderer, view);
  world_.debugOverlay().draw(drawing);
}

}  // namespace engine
