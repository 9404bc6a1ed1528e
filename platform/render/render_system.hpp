#pragma once
// Draws the frame: the sky of the active camera, the world drawables through it, then overlays.
// Drawables register themselves while enabled; the system is found with engine.system<RenderSystem>()
// (absent in tests that need no drawing: components then simply do not register).
#include <memory>
#include <vector>

#include "platform/core/engine_system.hpp"
#include "platform/render/drawable.hpp"
#include "platform/render/renderer.hpp"

namespace engine {

class Camera;

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(std::unique_ptr<Renderer> renderer);
  ~RenderSystem() override;

  Renderer& renderer() { return *renderer_; }

  void addWorld(WorldDrawable* drawable);
  void removeWorld(WorldDrawable* drawable);
  void addOverlay(OverlayDrawable* drawable);
  void removeOverlay(OverlayDrawable* drawable);

  // The view of the last drawn frame (the camera's), for mapping pointers to the world.
  const WorldView& view() const { return view_; }

  void render(Engine& engine) override;

 private:
  std::unique_ptr<Renderer> renderer_;
  std::vector<WorldDrawable*> world_;
  std::vector<OverlayDrawable*> overlays_;
  WorldView view_;
};

}  // namespace engine
