#pragma once
// `stickdrive --demo`: the autopilot plays random levels headless and tells how it goes.
#include <ostream>

#include "platform/runtime/runtime.hpp"

namespace stickdrive {

// What the demo plays: survival levels, killer maps, bonus races, or the three in turn.
enum class DemoMode { Survival, Killer, Bonus, Mixed };

// Plays `levels` levels, one after the other as a player would (survival: next after a win, retry
// after a crash; killer: the next map after a win, the same one again after a crash; bonus: a new
// race each time), each with a random vehicle of the mode's catalogue, printing the level, a progress
// bar of the distance to the flag and each result. Returns how many levels were finished.
int runDemo(engine::Runtime& runtime, int levels, std::ostream& out, DemoMode mode = DemoMode::Mixed);

}  // namespace stickdrive
