// The game writes its play time to the store every frame. Headless runs (the demo, the level
// check, the tests) play far faster than real time, and a write that follows another without
// pause would never let SQLite start the log again from its beginning: the log beside the
// preference file grew by tens of megabytes a second. It must stay small however fast frames come.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/game_harness.hpp"

namespace {

TEST(StoreLog, StaysSmallWhileHeadlessFramesRunFlatOut) {
  GameHarness h;
  h.run("load menu");
  const auto wal = h.dataDir() / "prefs.sqlite-wal";
  std::uintmax_t largest = 0;
  for (int round = 0; round < 200; ++round) {
    h.run("frames 1000");
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(wal, ec);
    if (!ec) largest = std::max(largest, size);
  }
  RecordProperty("largest_log_bytes", static_cast<int>(largest));
  // A log that never starts again passes 25 MB over these 200,000 frames.
  EXPECT_LT(largest, 8u << 20);
}

}  // namespace
