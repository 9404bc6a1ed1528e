#pragma once
// Reports a button press of the game to the host application (the bridge adds "Click").
#include <string_view>

namespace engine {
class Engine;
}

// Dropped without a word when the game runs without a host bridge.
void reportUiEvent(engine::Engine& engine, std::string_view name);
