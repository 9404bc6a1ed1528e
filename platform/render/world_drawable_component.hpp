#pragma once
// A component that draws in the world: it is on the render system's list while it is enabled on an
// active object. Subclasses that override onEnable or onDisable call these first.
#include "platform/core/component.hpp"
#include "platform/render/drawable.hpp"

namespace engine {

class RenderSystem;

class WorldDrawableComponent : public Component, public WorldDrawable {
 public:
  ~WorldDrawableComponent() override;

  void onEnable() override;
  void onDisable() override;

 private:
  RenderSystem* system_ = nullptr;
};

}  // namespace engine
