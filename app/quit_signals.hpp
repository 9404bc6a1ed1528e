#pragma once
// SIGTERM and SIGINT end the game cleanly: the first asks it to quit, so the running mode ends at the
// next frame, the store is flushed and closed and a replay's scratch folder removed; a second one ends
// the process at once. While the driver reads its commands from standard input, a signal also ends
// that input, as if it had been closed.
#include <memory>

#include "platform/core/engine_system.hpp"

namespace stickdrive {

void catchQuitSignals();
// The signal that asked the game to quit, or 0.
int quitSignal();

// Asks the engine to quit at the start of the first frame after a signal.
std::unique_ptr<engine::EngineSystem> makeQuitOnSignal();

}  // namespace stickdrive
