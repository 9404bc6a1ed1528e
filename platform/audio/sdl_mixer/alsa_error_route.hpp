#pragma once
// The ALSA library prints its own errors straight to standard error: on a machine without a sound
// card, opening an output writes eight lines of its configuration errors before SDL gives up. This
// hands them to the debug log instead (the log file, the event stream, the terminal with --verbose),
// so that the terminal keeps only the game's one line saying it plays without sound.
//
// SDL loads ALSA itself at run time, so the library is looked up the same way; without it there is
// nothing to quiet.
namespace engine {

// Installs the handler once per process; true when ALSA is there and takes it.
bool routeAlsaErrorsToDebugLog();

}  // namespace engine
