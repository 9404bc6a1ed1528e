#pragma once
// Puts the physics debug overlay into the rendered frame, over everything else in the world, while
// the physics world's debug flag is on. It joins the two engine areas that know nothing of each
// other: physics says what to draw (in world units), the renderer draws it (in pixels).
#include "platform/physics/physics_world.hpp"
#include "platform/render/drawable.hpp"

namespace engine {

class PhysicsDebugLayer : public WorldDrawable {
 public:
  explicit PhysicsDebugLayer(PhysicsWorld& world) : world_(world) {}
  void drawWorld(Renderer& renderer, const WorldView& view) override;
  int sortingOrder() const override { return 1 << 30; }

 private:
  PhysicsWorld& world_;
};

}  // namespace engine
