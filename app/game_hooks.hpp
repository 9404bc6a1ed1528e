#pragma once
// The game's part of start-up: its component types and process-wide statics.
#include "platform/content/component_registry.hpp"

namespace stickdrive {

void registerGame(engine::ComponentRegistry& registry);

}  // namespace stickdrive
