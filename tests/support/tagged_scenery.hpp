#pragma once
// A bare object with a tag and a box collider, parked far off the road: something for a test to hand
// straight to a contact ("contact player0 rock") as a stone, a box, a flag or any other tag.
#include <string>

#include "platform/core/game_object.hpp"
#include "tests/support/game_harness.hpp"

engine::GameObject& tagged(GameHarness& h, const std::string& name, const std::string& tag);
