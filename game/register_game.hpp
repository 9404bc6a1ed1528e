#pragma once
// Every component type and process-wide static of the game, for content and for the driver.
#include "platform/content/component_registry.hpp"

void registerGameComponents(engine::ComponentRegistry& registry);
