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
  // Off: the frame's render step draws nothing (a frame run only to get ahead, not to be seen).
  void setDrawing(bool drawing) { drawing_ = drawing; }

  // Draws the current frame onto any renderer (a screenshot's offscreen one); the system's own
  // renderer and view are left as they are.
  void drawFrame(Engine& engine, Renderer& target);
  std::size_t worldDrawableCount() const { return world_.size(); }
  // An offscreen renderer kept for the next screenshot, so that one does not build a target and
  // rasterise its text again (null until one is kept).
  Renderer* screenshotTarget() const { return screenshotTarget_.get(); }
  void keepScreenshotTarget(std::unique_ptr<Renderer> target) { screenshotTarget_ = std::move(target); }
  std::size_t overlayCount() const { return overlays_.size(); }

 private:
  WorldView drawInto(Engine& engine, Renderer& target);

  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Renderer> screenshotTarget_;
  std::vector<WorldDrawable*> world_;
  std::vector<OverlayDrawable*> overlays_;
  WorldView view_;
  // What is being drawn right now: a drawable removed meanwhile is blanked out here, one added
  // meanwhile waits for the next frame.
  std::vector<WorldDrawable*> drawingWorld_;
  std::vector<OverlayDrawable*> drawingOverlays_;
  int drawDepth_ = 0;
  bool drawing_ = true;
};

}  // namespace engine
