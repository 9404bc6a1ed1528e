#pragma once
// A screen-space overlay: the root of a UI tree, drawn over the world after it. The canvas fills the
// window; its CanvasScaler (when it has one) sets the pixels per canvas unit. It draws its subtree of
// images and texts in hierarchy order (a later sibling on top), and canvases with a higher sortOrder
// draw over lower ones. A canvas inside another canvas is part of that canvas's tree; disabling it
// hides its subtree.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/render/drawable.hpp"

namespace engine {

class RenderSystem;
class UiLayout;

class Canvas : public Component, public OverlayDrawable {
 public:
  int sortOrder = 0;

  Canvas() = default;
  ~Canvas() override;

  // True when no canvas lies above it in the hierarchy: it draws and takes the pointer itself.
  bool isRoot() const;
  // Pixels per canvas unit for a window of this size.
  float scaleFor(Vec2 screen) const;
  // Among canvases of one sortOrder the one enabled later is on top.
  std::uint64_t enableSequence() const { return sequence_; }

  void drawOverlay(Renderer& renderer) override;
  int overlayOrder() const override { return sortOrder; }
  // Draws a layout made for this renderer's size.
  static void drawLayout(Renderer& renderer, const UiLayout& layout);

  void onEnable() override;
  void update() override;
  void onDisable() override;

 private:
  void registerOverlay();
  RenderSystem* registeredWith_ = nullptr;
  std::uint64_t sequence_ = 0;
};

// The enabled root canvases on active objects, topmost first (the reverse of drawing order).
std::vector<Canvas*> canvasesTopmostFirst(const Engine& engine);

}  // namespace engine
