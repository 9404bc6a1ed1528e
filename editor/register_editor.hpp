#pragma once
// The editor's components: its screen, the list of the player's levels and the main menu's way in.
#include "platform/content/component_registry.hpp"

void registerEditorComponents(engine::ComponentRegistry& registry);
