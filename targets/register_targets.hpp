#pragma once
#include "platform/content/component_registry.hpp"

// Registers this subsystem's component types (and its process-wide statics for the driver).
void registerTargetsComponents(engine::ComponentRegistry& registry);
