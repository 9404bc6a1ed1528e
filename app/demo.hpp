#pragma once
// `stickdrive --demo`: the autopilot plays random survival levels headless and tells how it goes.
#include <ostream>

#include "platform/runtime/runtime.hpp"

namespace stickdrive {

// Plays `levels` levels, one after the other as a player would (next after a win, retry after a
// crash), each with a random garage vehicle, printing the level, a progress bar of the distance to
// the flag and each result. Returns how many levels were finished.
int runDemo(engine::Runtime& runtime, int levels, std::ostream& out);

}  // namespace stickdrive
