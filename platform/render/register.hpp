#pragma once
// Makes the render components available to content: Camera, ShapeRenderer, ParallaxHills.
#include "platform/content/component_registry.hpp"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine
