// Killing the game at any moment may lose at most the writes of the last frame or two (those the
// writer thread had not yet committed) and must never tear a frame or damage the file. A child
// process plays the game: each frame it writes an int and a float (plus one slot of a ring of
// per-frame keys), commits, reports the frame number through a pipe and waits for the next frame.
// The parent kills it with SIGKILL at random moments, starting a new one each time from what is
// stored, and checks the file after each kill.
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

constexpr int kKills = 1000;
constexpr int kRingSlots = 16;
// Frames come twice as fast as the game's, so that each child plays a few of them.
constexpr auto kFrameTime = std::chrono::milliseconds(8);
constexpr auto kMaxLifetime = std::chrono::microseconds(32000);
// The frames a kill may lose: the one whose batch the writer was committing, and the one behind it.
constexpr std::int64_t kMaxFramesLost = 2;

std::string ringKey(std::int64_t frame) {
  return "frame." + std::to_string(frame % kRingSlots);
}
float halfOf(std::int64_t frame) {
  return static_cast<float>(frame) * 0.5f;
}  // exact below 2^24

// The child's whole life: continue from the last stored frame and play one frame after another.
[[noreturn]] void playFrames(const std::filesystem::path& file, int reportFd) {
  auto store = PrefStore::open(file);
  if (!store) _exit(2);
  auto nextFrame = std::chrono::steady_clock::now();
  for (std::int64_t frame = (*store)->getInt("frame", -1) + 1;; ++frame) {
    (*store)->setInt("frame", static_cast<int>(frame));
    (*store)->setFloat("frame.half", halfOf(frame));
    (*store)->setInt(ringKey(frame), static_cast<int>(frame));
    if (!(*store)->commit()) _exit(3);
    if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
    nextFrame += kFrameTime;
    std::this_thread::sleep_until(nextFrame);
  }
}

TEST(PrefStoreCrash, KillsAtRandomMomentsLoseAtMostTheLastFramesAndNeverDamageTheFile) {
  ScratchFolder dir;
  const auto file = dir / "prefs.db";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lifetime(0, static_cast<int>(kMaxLifetime.count()));
  LogCapture log;  // a set-aside file would say so here

  std::int64_t reported = -1;  // highest frame any child reported committed
  std::int64_t known = -1;     // highest frame seen in the file
  int killsMidRun = 0;         // kills of a child that had committed at least one frame
  int killsThatLost = 0;
  std::int64_t worstLoss = 0;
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

    if (kill % 10 == 0) {
      RawDb raw(file);
      ASSERT_EQ(raw.text("PRAGMA integrity_check"), "ok") << "after kill " << kill;
    }
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store.ok()) << store.error();
    const std::int64_t stored = (*store)->getInt("frame", -1);
    ASSERT_GE(stored, known) << "a committed frame went missing after kill " << kill;
    ASSERT_GE(stored, reported - kMaxFramesLost) << "after kill " << kill;
    // At most the frame that was handed over but not yet reported.
    ASSERT_LE(stored, reported + 1) << "after kill " << kill;
    worstLoss = std::max(worstLoss, reported - stored);
    killsThatLost += stored < reported;
    known = stored;
    if (stored >= 0) {
      ASSERT_EQ((*store)->getFloat("frame.half", -1), halfOf(stored)) << "a frame was written only in part";
      for (std::int64_t earlier = std::max<std::int64_t>(0, stored - kRingSlots + 1); earlier <= stored; ++earlier) {
        ASSERT_EQ((*store)->getInt(ringKey(earlier), -1), earlier) << "after kill " << kill;
      }
    }
    ASSERT_TRUE((*store)->close().ok());
    // The next child continues from what is stored, so the reports start again from there.
    reported = stored;
  }
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  RecordProperty("frames_committed", static_cast<int>(known + 1));
  RecordProperty("kills_mid_run", killsMidRun);
  RecordProperty("kills_that_lost_frames", killsThatLost);
  RecordProperty("worst_loss_frames", static_cast<int>(worstLoss));
  std::printf("%d kills, %d of them mid-run; %lld frames stored; %d kills lost frames, at most %lld\n", kKills,
              killsMidRun, static_cast<long long>(known + 1), killsThatLost, static_cast<long long>(worstLoss));
  // Guards against a test that passes because the writer never got going.
  EXPECT_GT(killsMidRun, kKills / 2);
  EXPECT_GT(known, kKills);
}

}  // namespace
