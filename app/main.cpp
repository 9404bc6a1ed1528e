// stickdrive: the game in a window, or headless for scripts, screenshots, the demo and content checks.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/game_runner.hpp"
#include "app/options.hpp"
#include "app/quit_signals.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = stickdrive::parseOptions(args);
  if (!parsed) {
    std::fprintf(stderr, "stickdrive: %s\n", parsed.error().c_str());
    return 2;
  }
  const stickdrive::Options& options = *parsed;
  if (options.help) {
    std::fputs(stickdrive::helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("stickdrive %s\n", STICKDRIVE_VERSION);
    return 0;
  }
  stickdrive::catchQuitSignals();
  try {
    return stickdrive::runGame(options, argv[0]);
  } catch (const std::exception& e) {
    // Never expected: said plainly, and the scratch folders and the store are cleaned up on the way.
    std::fprintf(stderr, "stickdrive: stopped by an unexpected error: %s\n", e.what());
    return 1;
  }
}
