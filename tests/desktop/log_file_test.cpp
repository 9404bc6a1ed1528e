// The game's log in the data folder stays small: past its limit it becomes stickdrive.log.1, the one
// before is dropped, and a fresh log begins, at start or while the game runs.
#include "platform/runtime/log_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/scratch_folder.hpp"

namespace {

std::string text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LogFile, KeepsOneOldFileAndNeverGrowsPastItsLimitForLong) {
  ScratchFolder scratch("log-file");
  const auto log = scratch / "stickdrive.log";
  {
    engine::LogFile file(log, 100);
    for (int i = 0; i < 30; ++i) file.write("line " + std::to_string(i) + " of the game's log");
  }
  // The old file ends where the current one begins, and the current one ends with the last line.
  const std::string old = text(scratch / "stickdrive.log.1"), now = text(log);
  const auto numberAt = [](const std::string& t, std::size_t at) { return std::stoi(t.substr(at + 5)); };
  EXPECT_EQ(numberAt(old, old.rfind("line ")) + 1, numberAt(now, 0)) << old << "|" << now;
  EXPECT_EQ(numberAt(now, now.rfind("line ")), 29) << now;
  EXPECT_LE(now.size(), 100u);
  EXPECT_LE(old.size(), 100u + 30);
  EXPECT_FALSE(std::filesystem::exists(scratch / "stickdrive.log.2"));
}

TEST(LogFile, ALogPastItsLimitAtStartIsPutAsideFirst) {
  ScratchFolder scratch("log-file-start");
  const auto log = scratch / "stickdrive.log";
  scratch.write("stickdrive.log", std::string(5000, 'x') + "\n");
  engine::LogFile file(log, 1000);
  file.write("a new start");
  EXPECT_EQ(text(log), "a new start\n");
  EXPECT_EQ(std::filesystem::file_size(scratch / "stickdrive.log.1"), 5001u);
}

}  // namespace
