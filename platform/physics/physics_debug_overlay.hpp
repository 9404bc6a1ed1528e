#pragma once
// Draws the physics world over the game: every shape (static green, kinematic blue, dynamic pink,
// sleeping grey, triggers yellow), every joint (anchors and the line between them) and every touching
// contact point (red). Only what is in view is drawn, so a long terrain chain costs little.
#include "platform/physics/debug_drawing.hpp"

namespace engine {

class PhysicsWorld;

class PhysicsDebugOverlay {
 public:
  explicit PhysicsDebugOverlay(const PhysicsWorld& world) : world_(world) {}
  void draw(DebugDrawing& drawing) const;

 private:
  const PhysicsWorld& world_;
};

}  // namespace engine
