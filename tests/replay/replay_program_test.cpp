// `stickdrive --replay FILE` as a player runs it: a golden run plays back to its recorded state (exit
// 0), another version's replay is refused with a message saying so, a damaged or foreign file is an
// error naming it (exit 1), and the player's own data folder is never touched.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/replay/replay.hpp"
#include "tests/support/scratch_folder.hpp"

namespace fs = std::filesystem;

namespace {

struct Ran {
  int status = -1;
  std::string output;
};

Ran run(const std::string& arguments) {
  Ran r;
  const std::string command = std::string("timeout -s KILL 60 ") + STICKDRIVE_BINARY + " " + arguments + " 2>&1";
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return r;
}

class ReplayProgram : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_ / "home"); }
  ScratchFolder scratch_{"replay-program"};
  const fs::path dir_ = scratch_.path();
  const fs::path golden_ = fs::path(STICKDRIVE_GOLDEN_DIR) / "lv20-vehicle1-falls.sdreplay";
};

TEST_F(ReplayProgram, AGoldenRunPlaysBackToItsRecordedState) {
  // XDG_DATA_HOME points at an empty folder: a replay must leave it empty.
  const Ran r = run("--headless --replay " + golden_.string() + " --data-dir " + (dir_ / "home").string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("ended in its recorded state"), std::string::npos) << r.output;
  EXPECT_TRUE(fs::is_empty(dir_ / "home")) << "the player's data folder was not used";
}

TEST_F(ReplayProgram, AnotherVersionADamagedFileAndAForeignFileAreRefused) {
  auto replay = engine::replay::readReplay(golden_, STICKDRIVE_VERSION);
  ASSERT_TRUE(replay.ok()) << replay.error();
  replay->gameVersion = "0.0.1";
  ASSERT_TRUE(engine::replay::writeReplay(dir_ / "old.sdreplay", *replay).ok());
  auto bytes = engine::replay::encodeReplay(*replay);
  bytes[bytes.size() / 3] ^= 0xff;
  std::ofstream(dir_ / "damaged.sdreplay", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ofstream(dir_ / "notes.txt") << "not a replay at all\n";

  const struct {
    const char* file;
    const char* says;
  } cases[] = {{"old.sdreplay", "recorded by stickdrive 0.0.1"},
               {"damaged.sdreplay", "is damaged"},
               {"notes.txt", "is not a stickdrive replay"},
               {"missing.sdreplay", "cannot read"}};
  for (const auto& c : cases) {
    const Ran r = run("--headless --replay " + (dir_ / c.file).string());
    EXPECT_EQ(r.status, 1) << c.file << ": " << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.file << ": " << r.output;
    EXPECT_NE(r.output.find(c.file), std::string::npos) << c.file << ": " << r.output;
  }
}

TEST_F(ReplayProgram, AChangedRunIsReportedAsSuch) {
  auto replay = engine::replay::readReplay(golden_, STICKDRIVE_VERSION);
  ASSERT_TRUE(replay.ok());
  replay->inputs.clear();  // nobody touches the pedals: another run
  ASSERT_TRUE(engine::replay::writeReplay(dir_ / "other.sdreplay", *replay).ok());
  const Ran r = run("--headless --replay " + (dir_ / "other.sdreplay").string());
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("did not end in its recorded state"), std::string::npos) << r.output;
}

}  // namespace
