#pragma once
// Puts the game together for one run of the program and runs it in the mode the options ask for.
#include "app/options.hpp"

namespace stickdrive {

// Returns the process exit status.
int runGame(const Options& options, const char* argv0);

}  // namespace stickdrive
