// Files written whole or not at all: a writer killed at random moments, over and over, always leaves
// the old version or the new one, never a mixture or nothing.
#include "platform/core/whole_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "tests/support/scratch_folder.hpp"

namespace {

// Two versions large enough that a write takes a while, each the same byte throughout.
std::string version(char fill) {
  // With a single byte value throughout, any mix of two versions or any short file differs from
  // both, so comparing whole strings is enough to find it.
  return std::string(2 * 1024 * 1024, fill);
}

// Runs in the forked child until it is killed, and sends one byte down the pipe after each
// finished write. It leaves by _exit so that the exit handlers and buffers copied from the test
// process aren't run twice; status 3 means a failed write, 4 a failed report.
[[noreturn]] void writeForever(const std::filesystem::path& file, int reportFd) {
  for (std::uint64_t n = 0;; ++n) {
    const char fill = n % 2 ? 'b' : 'a';
    if (!engine::writeWholeFile(file, version(fill))) _exit(3);
    if (write(reportFd, &fill, 1) != 1) _exit(4);
  }
}

}  // namespace

TEST(WholeFile, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
  ScratchFolder dir;
  const auto file = dir / "mylv1.json";
  // Puts a complete version in place before the first kill, so even a child killed before it wrote
  // anything leaves a file to read.
  ASSERT_TRUE(engine::writeWholeFile(file, version('a')));
  const unsigned seed = std::random_device{}();
  // Prints the seed with any failure, so the same sequence of lifetimes can be tried again.
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Lifetimes in microseconds, from 0 to 40 ms, so that kills land at many different points of a
  // write.
  std::uniform_int_distribution<int> lifetime(0, 40000);
  int killsMidWrite = 0;
  for (int kill = 0; kill < 60; ++kill) {
    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      writeForever(file, pipeFds[1]);
    }
    // The parent must close its copy of the writing end, or the read loop below would wait forever
    // for an end of file after the child is gone.
    close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(lifetime(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child makes sure that nothing is still writing when the file is examined,
    // and leaves no zombie behind.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
    char done;
    int writes = 0;
    while (read(pipeFds[0], &done, 1) == 1) ++writes;
    close(pipeFds[0]);
    // The new version is written beside the file under ".saving", so finding that name after a
    // kill is taken as a sign of an unfinished write. The bool adds 0 or 1.
    killsMidWrite += std::filesystem::exists(file.string() + ".saving");

    auto text = engine::readWholeFile(file, 8 * 1024 * 1024);
    ASSERT_TRUE(text.ok()) << "after kill " << kill << ": " << text.error();
    ASSERT_TRUE(*text == version('a') || *text == version('b'))
        << "after kill " << kill << ": a mixture of " << text->size() << " bytes";
  }
  EXPECT_GT(killsMidWrite, 10) << "most kills should land while a version was being written";
}

TEST(WholeFile, ReadingRefusesWhatIsNotThereOrTooLarge) {
  ScratchFolder dir;
  EXPECT_NE(engine::readWholeFile(dir / "none.json", 100).error().find("does not exist"), std::string::npos);
  EXPECT_NE(engine::readWholeFile(dir.path(), 100).error().find("not a file"), std::string::npos);
  const auto big = dir.write("big.json", std::string(101, 'x'));
  EXPECT_NE(engine::readWholeFile(big, 100).error().find("101 bytes, more than the 100"), std::string::npos);
  // The limit itself is allowed: 101 bytes pass a limit of 101 and fail one of 100.
  EXPECT_EQ(engine::readWholeFile(big, 101).value(), std::string(101, 'x'));
}

TEST(WholeFile, AWriteThatCannotHappenIsAnErrorAndTheOldFileStays) {
  ScratchFolder dir;
  const auto file = dir.write("mylv1.json", "old");
  dir.write("mylv1.json.saving/in the way", "");  // a folder where the new version would go
  auto written = engine::writeWholeFile(file, "new");
  ASSERT_FALSE(written.ok());
  // The message names the ".saving" path, since that is where writing failed; the real file hadn't
  // been touched yet.
  EXPECT_NE(written.error().find("cannot write " + file.string() + ".saving"), std::string::npos) << written.error();
  EXPECT_EQ(engine::readWholeFile(file, 10).value(), "old");
}
