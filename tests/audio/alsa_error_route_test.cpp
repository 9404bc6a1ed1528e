// On a machine without a sound card, opening the SDL_mixer output through ALSA fails. The library's
// own error text must not reach the terminal: it goes to the debug log, and the game says in one
// line that it plays without sound.
#include "platform/audio/sdl_mixer/alsa_error_route.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/open_audio_device.hpp"
#include "platform/audio/sdl_mixer/sdl_mixer_audio_device.hpp"
#include "tests/support/log_capture.hpp"

using namespace engine;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(STICKDRIVE_CONTENT_DIR) / "sounds";

// Everything written to the process's standard error (file descriptor 2, where C libraries write)
// while it lives.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    file_ = std::tmpfile();
    ::dup2(::fileno(file_), 2);
  }
  std::string finish() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    std::rewind(file_);
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, file_)) > 0;) text.append(buf, n);
    std::fclose(file_);
    return text;
  }

 private:
  int saved_ = -1;
  std::FILE* file_ = nullptr;
};

bool machineHasNoSoundCard() {
  std::ifstream cards("/proc/asound/cards");
  std::stringstream text;
  text << cards.rdbuf();
  return !cards || text.str().find("no soundcards") != std::string::npos || text.str().empty();
}

TEST(AlsaErrors, StayOffTheTerminalAndGoToTheDebugLog) {
  if (!machineHasNoSoundCard()) GTEST_SKIP() << "this machine has a sound card, so ALSA has nothing to complain of";
  if (!routeAlsaErrorsToDebugLog()) GTEST_SKIP() << "no ALSA library on this machine";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  LogCapture log;
  // LogCapture silences the log's own terminal sink; this catches what libraries write themselves.
  StderrCapture terminal;
  auto device = openAudioDevice({kSounds, false});
  const std::string written = terminal.finish();
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  ASSERT_NE(device, nullptr);
  if (device->backendName() != "null") GTEST_SKIP() << "an ALSA output opened after all";
  EXPECT_EQ(written.find("ALSA lib"), std::string::npos) << written;
  EXPECT_EQ(written, "") << "nothing at all reaches the terminal but the log's own lines";
  // The game's own line, once, and the library's text kept as debug lines.
  EXPECT_EQ(log.count("playing without sound"), 1);
  int libraryLines = 0;
  for (const std::string& line : log.lines) libraryLines += line.rfind("ALSA: ", 0) == 0;
  EXPECT_GT(libraryLines, 0) << "the library's reasons are kept in the debug log";
}

TEST(AlsaErrors, RoutingTwiceIsHarmless) {
  EXPECT_EQ(routeAlsaErrorsToDebugLog(), routeAlsaErrorsToDebugLog());
}

}  // namespace
