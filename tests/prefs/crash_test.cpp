// Killing the game at any moment must lose at most the frame being committed and never damage the
// file. A child process plays the game: each frame it writes an int and a float (plus one slot of
// a ring of per-frame keys) and commits, then reports the frame number through a pipe. The parent
// kills it with SIGKILL at random moments, restarting it each time, and checks the file after each
// kill.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>

#include "platform/prefs/pref_store.hpp"
#include "prefs_test_support.hpp"

namespace {

using engine::PrefStore;
using stickdrive_test::RawDb;

constexpr int kKills = 200;
constexpr int kRingSlots = 16;
constexpr auto kMaxLifetime = std::chrono::microseconds(20000);

std::string ringKey(std::int64_t frame) {
  return "frame." + std::to_string(frame % kRingSlots);
}
float halfOf(std::int64_t frame) {
  return static_cast<float>(frame) * 0.5f;
}  // exact below 2^24

// The child's whole life: continue from the last stored frame and commit one frame after another.
[[noreturn]] void playFrames(const std::filesystem::path& file, int reportFd) {
  auto store = PrefStore::open(file);
  if (!store) _exit(2);
  for (std::int64_t frame = (*store)->getInt("frame", -1) + 1;; ++frame) {
    (*store)->setInt("frame", static_cast<int>(frame));
    (*store)->setFloat("frame.half", halfOf(frame));
    (*store)->setInt(ringKey(frame), static_cast<int>(frame));
    if (!(*store)->commit()) _exit(3);
    if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
  }
}

TEST(PrefStoreCrash, KillsAtRandomMomentsLoseNoCommittedFrameAndNeverDamageTheFile) {
  ScratchFolder dir;
  const auto file = dir / "prefs.db";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lifetime(0, static_cast<int>(kMaxLifetime.count()));

  std::int64_t reported = -1;  // highest frame any child reported committed
  std::int64_t known = -1;     // highest frame seen in the file or reported
  int killsMidRun = 0;         // kills of a child that had committed at least one frame
  for (int kill = 0; kill < kKills; ++kill) {
    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      playFrames(file, pipeFds[1]);
    }
    close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(lifetime(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);

    std::int64_t frame;
    std::int64_t reportedBefore = reported;
    while (read(pipeFds[0], &frame, sizeof frame) == sizeof frame) reported = std::max(reported, frame);
    close(pipeFds[0]);
    if (reported > reportedBefore) ++killsMidRun;

    {
      RawDb raw(file);
      ASSERT_EQ(raw.text("PRAGMA integrity_check"), "ok") << "after kill " << kill;
    }
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store.ok()) << store.error();
    const std::int64_t stored = (*store)->getInt("frame", -1);
    // The frame in flight may or may not have landed; nothing before it may be missing.
    ASSERT_GE(stored, reported) << "after kill " << kill;
    ASSERT_GE(stored, known) << "after kill " << kill;
    ASSERT_LE(stored, std::max(known, reported) + 1) << "after kill " << kill;
    known = stored;
    if (stored >= 0) {
      ASSERT_EQ((*store)->getFloat("frame.half", -1), halfOf(stored)) << "a frame was written only in part";
      for (std::int64_t earlier = std::max<std::int64_t>(0, stored - kRingSlots + 1); earlier <= stored; ++earlier) {
        ASSERT_EQ((*store)->getInt(ringKey(earlier), -1), earlier) << "after kill " << kill;
      }
    }
    ASSERT_TRUE((*store)->close().ok());
  }
  RecordProperty("frames_committed", static_cast<int>(reported + 1));
  RecordProperty("kills_mid_run", killsMidRun);
  // Guards against a test that passes because the writer never got going.
  EXPECT_GT(killsMidRun, kKills / 2);
  EXPECT_GT(reported, 10 * kKills);
}

}  // namespace
