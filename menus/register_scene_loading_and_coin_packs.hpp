#pragma once
#include "platform/content/component_registry.hpp"

// Registers the menus' scene loaders and coin-pack buttons (and the coin shop's instance for the driver).
void registerSceneLoadingAndCoinPacks(engine::ComponentRegistry& registry);
