// SIGTERM and SIGINT end the real program cleanly: the store is written and closed, a replay's
// scratch folder goes, and the program ends as its mode ends when it is stopped (0 for a game; 3, "stopped
// before its end", for a replay). A scratch folder that a killed
// replay left behind is removed by the next start, while a live process's stays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/replay/replay.hpp"
#include "tests/support/scratch_folder.hpp"

namespace fs = std::filesystem;

namespace {

struct Child {
  pid_t pid = -1;
  fs::path output;
};

// Starts the game with `arguments` and its output in a file.
Child start(const std::vector<std::string>& arguments, const fs::path& output) {
  Child c{::fork(), output};
  if (c.pid == 0) {
    std::FILE* out = std::fopen(output.c_str(), "w");
    if (!out) ::_exit(120);
    ::dup2(::fileno(out), STDOUT_FILENO);
    ::dup2(::fileno(out), STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(STICKDRIVE_BINARY)};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(STICKDRIVE_BINARY, argv.data());
    ::_exit(121);
  }
  return c;
}

// Waits at most `seconds` for the child's end; its exit status, 128 + N for a signal N, -1 if it
// had to be killed.
int finish(const Child& c, int seconds = 60) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (::waitpid(c.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(c.pid, SIGKILL);
      ::waitpid(c.pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The replay scratch folders of the process `pid` beside the test's own scratch folder, in the
// system's temporary folder.
std::vector<std::string> replayScratch(const ScratchFolder& beside, pid_t pid) {
  std::vector<std::string> found;
  const std::string prefix = "stickdrive-replay-" + std::to_string(pid) + "-";
  for (const auto& entry : fs::directory_iterator(beside.path().parent_path()))
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path().filename().string());
  return found;
}

// Waits until `ready` holds (the child has got going), at most ten seconds.
template <class F>
bool waitFor(F ready) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(QuitSignals, SigtermEndsAHeadlessGameWithItsStoreWrittenAndClosed) {
  ScratchFolder scratch("sigterm-game");
  const fs::path data = scratch / "data";
  const Child game = start({"--headless", "--data-dir", data.string(), "--frames", "100000000"}, scratch / "out.txt");
  ASSERT_TRUE(waitFor([&] { return fs::exists(data / "prefs.sqlite-wal"); })) << text(scratch / "out.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(game.pid, SIGTERM);
  EXPECT_EQ(finish(game), 0) << text(scratch / "out.txt");
  EXPECT_NE(text(scratch / "out.txt").find("stopped by SIGTERM; everything was saved"), std::string::npos)
      << text(scratch / "out.txt");
  // Closed as at a quit: the log was emptied into the file, which holds the time played.
  EXPECT_FALSE(fs::exists(data / "prefs.sqlite-wal") && fs::file_size(data / "prefs.sqlite-wal") > 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((data / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* row = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key = 'QUELVO_APP_TIME_KEY'", -1, &row, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(row, 0), 1);
  sqlite3_finalize(row);
  sqlite3_close(db);
}

TEST(QuitSignals, SigintEndsAReplayAndItsScratchFolderGoes) {
  ScratchFolder scratch("sigint-replay");
  // A golden run made long: the same poses a sample every 600 frames claim a run of minutes.
  auto run =
      engine::replay::readReplay(fs::path(STICKDRIVE_GOLDEN_DIR) / "lv20-vehicle1-falls.sdreplay", STICKDRIVE_VERSION);
  ASSERT_TRUE(run.ok()) << run.error();
  run->poses.interval = 600;
  run->frames = static_cast<std::uint32_t>(run->poses.samples()) * 600;
  ASSERT_TRUE(engine::replay::writeReplay(scratch / "long.sdreplay", *run).ok());
  const Child game = start({"--headless", "--replay", (scratch / "long.sdreplay").string()}, scratch / "out.txt");
  ASSERT_TRUE(waitFor([&] { return !replayScratch(scratch, game.pid).empty(); })) << text(scratch / "out.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(game.pid, SIGINT);
  EXPECT_EQ(finish(game), 3) << text(scratch / "out.txt");
  EXPECT_NE(text(scratch / "out.txt").find("stopped by SIGINT; everything was saved"), std::string::npos);
  EXPECT_TRUE(replayScratch(scratch, game.pid).empty()) << text(scratch / "out.txt");
}

TEST(QuitSignals, AStartRemovesTheScratchFoldersOfReplaysWhoseProcessIsGone) {
  ScratchFolder scratch("stale-replay-scratch");
  // Beside the test's own folder, in the system's temporary folder, where the game makes them. No
  // process has the first number (above any pid_max); the second is this test's, which is alive.
  const fs::path temp = scratch.path().parent_path();
  const std::string tag = std::to_string(::getpid());
  const fs::path gone = temp / ("stickdrive-replay-999999999-g" + tag.substr(0, 5) +
                                std::string(5 - std::min<std::size_t>(5, tag.size()), 'x'));
  const fs::path live = temp / ("stickdrive-replay-" + tag + "-Xy12Zq");
  const fs::path other = scratch / "stickdrive-replay-999999999-aB3dE9";  // not in the temporary folder
  for (const fs::path& folder : {gone, live, other}) {
    fs::create_directories(folder);
    std::ofstream(folder / "prefs.sqlite") << "left behind";
  }
  const Child game =
      start({"--headless", "--data-dir", (scratch / "data").string(), "--frames", "1"}, scratch / "out.txt");
  EXPECT_EQ(finish(game), 0) << text(scratch / "out.txt");
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_TRUE(fs::exists(live / "prefs.sqlite"));
  EXPECT_TRUE(fs::exists(other / "prefs.sqlite"));
  std::error_code ec;
  fs::remove_all(gone, ec);
  fs::remove_all(live, ec);
}

}  // namespace
