#pragma once
#include "platform/content/component_registry.hpp"

// The survival match controller, for content and the driver.
void registerGameControler(engine::ComponentRegistry& registry);
