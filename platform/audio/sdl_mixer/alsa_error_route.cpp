#include "platform/audio/sdl_mixer/alsa_error_route.hpp"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/core/log.hpp"

namespace engine {

namespace {

// The C interface of <alsa/error.h>, declared here so that no ALSA headers are needed to build.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

std::thread::id g_gameThread;

void toDebugLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt ? fmt : "", args);
  va_end(args);
  std::string message = std::string("ALSA: ") + text;
  if (err != 0) message += " (error " + std::to_string(err) + ")";
  if (file && function) message += " [" + std::string(file) + ":" + std::to_string(line) + " " + function + "]";
  // The log belongs to the game's thread; ALSA may also complain from SDL's audio thread (an
  // underrun), where only a verbose terminal hears it.
  if (std::this_thread::get_id() == g_gameThread)
    Log::debug(message);
  else if (Log::verbose())
    std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace

bool routeAlsaErrorsToDebugLog() {
  static const bool installed = [] {
    // Kept open for the whole process: SDL's own handle may close, the handler must stay.
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return false;
    auto set = reinterpret_cast<AlsaSetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
    if (!set) return false;
    g_gameThread = std::this_thread::get_id();
    return set(toDebugLog) == 0;
  }();
  return installed;
}

}  // namespace engine
