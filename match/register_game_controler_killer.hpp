#pragma once
#include "platform/content/component_registry.hpp"

// Registers the killer and bonus match controller with its fields and button handlers.
void registerGameControlerKiller(engine::ComponentRegistry& registry);
