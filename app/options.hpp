#pragma once
// The command line of stickdrive.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/demo.hpp"
#include "platform/core/application.hpp"
#include "platform/core/result.hpp"

namespace stickdrive {

// What one run of the program does: one of these.
struct WindowRun {};   // the game in its window
struct ScriptRun {     // headless: automation commands from a file, or a conversation on standard input
  std::string source;  // a file, or "-"
};
struct ReplayRun {  // a recorded run played back, in the window or headless, and checked against its end
  std::filesystem::path file;
};
struct DemoRun {  // headless: the autopilot plays levels and tells how it goes
  int levels = 3;
  DemoMode mode = DemoMode::Mixed;
};
struct FramesRun {  // headless: this many frames, then stop
  int frames = 0;
};
struct ContentCheck {};  // every scene and template loaded, every error reported
using RunMode = std::variant<WindowRun, ScriptRun, ReplayRun, DemoRun, FramesRun, ContentCheck>;

struct Options {
  bool help = false;
  bool version = false;
  RunMode mode;
  bool headless = false;  // null renderer and audio (scripts and demos always run so)
  bool physicsDebug = false;
  bool verbose = false;  // the debug log on the terminal too
  std::optional<std::filesystem::path> contentDir;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> screenshot;  // of the last frame, once the run is over
  std::string host = "none";
  std::string packageId = "org.stickdrive.game";
  std::string storeHost = "play.google.com";
  std::optional<engine::CalendarDate> today;
  std::optional<std::uint64_t> seed;
  std::string scene = "menu";
  int width = 1280, height = 720;
  bool sizeGiven = false;  // --size was given: it wins over the window size kept from last time
};

// Parses argv; an error is one line naming the option and what is wrong with it.
engine::Result<Options> parseOptions(const std::vector<std::string>& args);
std::string helpText();

}  // namespace stickdrive
