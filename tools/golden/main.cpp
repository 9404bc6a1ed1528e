// stickdrive-golden: records the golden runs under tests/golden again, after a change to physics or
// content that is meant, and says which ones changed.
//
//   stickdrive-golden            every script of tests/golden
//   stickdrive-golden lv1-bike   some of them, by name
//
// Each run is played from its script in a fresh game; its replay is written beside the script and its
// end state compared with the replay that was there. Exit status 0; 1 when a script fails to run.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "tools/golden/golden_runs.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const fs::path folder = STICKDRIVE_GOLDEN_DIR;
  std::vector<std::string> names(argv + 1, argv + argc);
  if (names.empty()) names = golden::scriptNames(folder);
  engine::Log::setStderrEnabled(false);
  int failures = 0, changed = 0;
  for (const std::string& name : names) {
    auto run = golden::record(folder / (name + ".script"), STICKDRIVE_DEFAULT_CONTENT_DIR, STICKDRIVE_VERSION);
    if (!run) {
      std::printf("%-28s FAILED: %s\n", name.c_str(), run.error().c_str());
      ++failures;
      continue;
    }
    const fs::path file = folder / (name + ".sdreplay");
    std::string what = "new";
    if (fs::exists(file)) {
      std::vector<std::uint8_t> bytes;
      auto old = engine::replay::readReplay(file, STICKDRIVE_VERSION);
      if (!old)
        what = "changed (the old one cannot be played: " + old.error() + ")";
      else if (old->endHash == run->endHash && old->frames == run->frames)
        what = "unchanged";
      else
        what = "changed: " + old->endHash.hex() + " -> " + run->endHash.hex() + " (" +
               old->endHash.differences(run->endHash) + (old->frames != run->frames ? ", length" : "") + ")";
    }
    if (what != "unchanged") ++changed;
    if (auto w = engine::replay::writeReplay(file, *run); !w) {
      std::printf("%-28s FAILED: %s\n", name.c_str(), w.error().c_str());
      ++failures;
      continue;
    }
    std::printf("%-28s %-5s %5u frames %7.2f s  %s  %s\n", name.c_str(), run->outcome.c_str(), run->frames,
                run->gameSeconds, run->endHash.hex().c_str(), what.c_str());
  }
  std::printf("%zu golden runs, %d changed, %d failed\n", names.size(), changed, failures);
  return failures ? 1 : 0;
}
