#pragma once
// Makes the effect components known to content: ParticleSystem, CameraFollow, Animator.
#include "platform/content/component_registry.hpp"

namespace engine {

void registerFxComponents(ComponentRegistry& registry);

}  // namespace engine
