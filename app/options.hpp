#pragma once
// The command line of stickdrive.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/application.hpp"
#include "platform/core/result.hpp"

namespace stickdrive {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool checkContent = false;
  bool demo = false;
  bool physicsDebug = false;
  bool verbose = false;  // the debug log on the terminal too
  std::optional<std::filesystem::path> contentDir;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::string> script;  // a file, or "-" for standard input
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> replay;  // a recorded run to play back
  std::string host = "none";
  std::string packageId = "org.stickdrive.game";
  std::string storeHost = "play.google.com";
  std::optional<engine::CalendarDate> today;
  std::optional<std::uint64_t> seed;
  std::string scene = "menu";
  std::optional<int> frames;  // headless: run this many frames, then stop
  int width = 1280, height = 720;
  bool sizeGiven = false;  // --size was given: it wins over the window size kept from last time
  int demoLevels = 3;
  std::string demoMode = "mixed";  // survival, killer, bonus or mixed (the three in turn)
};

// Parses argv; an error is one line naming the option and what is wrong with it.
engine::Result<Options> parseOptions(const std::vector<std::string>& args);
std::string helpText();

}  // namespace stickdrive
