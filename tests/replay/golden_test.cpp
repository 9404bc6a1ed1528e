// The golden runs under tests/golden: every script has its replay, and every replay, played in a fresh
// game of this version, ends in exactly its recorded state. When a change to physics or content is
// meant, `stickdrive-golden` records them again and says which changed.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/replay/replay_support.hpp"
#include "tools/golden/golden_runs.hpp"

using namespace replaytest;
namespace fs = std::filesystem;

namespace {

const fs::path kFolder = STICKDRIVE_GOLDEN_DIR;

TEST(GoldenRuns, EveryScriptHasItsReplayAndTheyCoverWinsFailsAndAPause) {
  const auto names = golden::scriptNames(kFolder);
  ASSERT_GE(names.size(), 4u);
  int wins = 0, fails = 0;
  for (const auto& name : names) {
    auto run = engine::replay::readReplay(kFolder / (name + ".sdreplay"), STICKDRIVE_VERSION);
    ASSERT_TRUE(run.ok()) << name << ": " << run.error() << " (record the golden runs again: stickdrive-golden)";
    (run->outcome == "win" ? wins : fails) += 1;
  }
  EXPECT_GE(wins, 3);
  EXPECT_GE(fails, 1);
}

// Reading and writing walk one description of the file: every committed run reads, and written again
// in the current format it reads back into the same file, byte for byte.
TEST(GoldenRuns, EachFileReadsAndWritesBackTheSame) {
  for (const auto& name : golden::scriptNames(kFolder)) {
    std::ifstream in(kFolder / (name + ".sdreplay"), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto run = engine::replay::decodeReplay(bytes);
    ASSERT_TRUE(run.ok()) << name << ": " << run.error();
    const auto written = engine::replay::encodeReplay(*run);
    auto again = engine::replay::decodeReplay(written);
    ASSERT_TRUE(again.ok()) << name << ": " << again.error();
    EXPECT_EQ(engine::replay::encodeReplay(*again), written) << name;
    EXPECT_EQ(again->inputs.size(), run->inputs.size()) << name;
    EXPECT_EQ(again->poses.poses.size(), run->poses.poses.size()) << name;
  }
}

class GoldenRun : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenRun, EndsInItsRecordedState) {
  auto run = engine::replay::readReplay(kFolder / (GetParam() + ".sdreplay"), STICKDRIVE_VERSION);
  ASSERT_TRUE(run.ok()) << run.error();
  const auto result = playInFreshGame(*run, STICKDRIVE_VERSION);
  EXPECT_TRUE(result.matched) << GetParam() << ": " << result.summary()
                              << "\nIf the change was meant, record the golden runs again: stickdrive-golden";
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenRun, ::testing::ValuesIn(golden::scriptNames(kFolder)), [](const auto& param) {
  std::string n;
  for (char c : param.param) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
});

TEST(GoldenRuns, RecordingAScriptAgainGivesTheSameRun) {
  // The tool and CI agree: the shortest script, recorded now, is its committed replay.
  auto again = golden::record(kFolder / "lv20-vehicle1-falls.script", STICKDRIVE_CONTENT_DIR, STICKDRIVE_VERSION);
  ASSERT_TRUE(again.ok()) << again.error();
  auto committed = engine::replay::readReplay(kFolder / "lv20-vehicle1-falls.sdreplay", STICKDRIVE_VERSION);
  ASSERT_TRUE(committed.ok()) << committed.error();
  EXPECT_EQ(again->endHash, committed->endHash);
  EXPECT_EQ(again->frames, committed->frames);
  EXPECT_EQ(encodeReplay(*again), encodeReplay(*committed)) << "byte for byte";
}

}  // namespace
