#include "platform/audio/sdl_mixer/alsa_error_route.hpp"

namespace engine {

// A browser plays through Web Audio: there is no ALSA to hear from.
bool routeAlsaErrorsToDebugLog() {
  return false;
}

}  // namespace engine
