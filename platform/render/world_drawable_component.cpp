/*
 * Puts the component on the render system's list on enable and takes it off on disable or
 * destruction; system_ is set only in between, so repeated calls do nothing.
 */
#include "platform/render/world_drawable_component.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/render_system.hpp"

namespace engine {

WorldDrawableComponent::~WorldDrawableComponent() {
  if (system_) system_->removeWorld(this);
}

void WorldDrawableComponent::onEnable() {
  if (system_) return;
  system_ = engine().system<RenderSystem>();
  if (system_) system_->addWorld(this);
}

void WorldDrawableComponent::onDisable() {
  if (system_) system_->removeWorld(this);
  system_ = nullptr;
}

}  // namespace engine
