#pragma once
// The little drawing the physics debug overlay needs, in world units: lines and dots, and the part of
// the world in view (what lies wholly outside it is left out). Physics knows nothing of the renderer;
// whoever draws the frame implements this (the runtime's PhysicsDebugLayer, through the render system).
#include <span>

#include "platform/core/math.hpp"

namespace engine {

class DebugDrawing {
 public:
  struct Area {
    Vec2 lower, upper;  // world units
  };

  virtual ~DebugDrawing() = default;
  virtual Area visibleArea() const = 0;
  // A line through world points, `width` pixels wide; a closed one joins the last point to the first.
  virtual void polyline(std::span<const Vec2> points, float width, Color colour, bool closed = false) = 0;
  // A square dot `size` pixels across, centred on a world point.
  virtual void dot(Vec2 centre, float size, Color colour) = 0;
};

}  // namespace engine
