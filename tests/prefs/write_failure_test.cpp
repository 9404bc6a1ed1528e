// Writes that fail while the game plays. A file whose content turns writes away (damaged by
// someone else, a trigger of some other program, its table gone) is moved aside as at open, and
// everything the game holds goes into a fresh file: nothing played since the start is lost. A
// passing failure (a full disk) keeps the changes, says so once in a few seconds rather than every
// frame, and writes them all once the disk has room again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "platform/prefs/pref_store.hpp"
#include "prefs_test_support.hpp"
#include "tests/support/full_disk_vfs.hpp"

namespace {

using engine::PrefStore;
using stickdrive_test::RawDb;
using stickdrive_test::readBytes;

std::vector<std::filesystem::path> setAsideFiles(const ScratchFolder& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      found.push_back(entry.path());
  }
  return found;
}

// Overwrites one page of the database file, bypassing SQLite.
void scribblePage(const std::filesystem::path& file, long page, long pageSize) {
  int fd = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  std::string junk(static_cast<size_t>(pageSize), '\xa5');
  ASSERT_EQ(pwrite(fd, junk.data(), junk.size(), (page - 1) * pageSize), static_cast<ssize_t>(junk.size()));
  ::close(fd);
}

struct LaterDamage {
  const char* name;
  // Done to the file from outside while the store has it open.
  std::function<void(const std::filesystem::path&)> damage;
  const char* expected;      // part of the warning
  size_t filesSetAside = 1;  // a deleted file leaves only its log files to move aside
};

std::vector<LaterDamage> laterDamages() {
  return {
      {"trigger_added_by_another_program",
       [](const std::filesystem::path& file) {
         RawDb(file).exec(
             "CREATE TRIGGER no_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'locked by the launcher'); "
             "END");
       },
       "locked by the launcher"},
      {"scribbled_table_page",
       [](const std::filesystem::path& file) {
         RawDb raw(file);
         // Everything into the database file first, so that the page read next comes from there.
         raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
         const long root = std::stol(raw.text("SELECT rootpage FROM sqlite_schema WHERE name = 'prefs'"));
         const long pageSize = std::stol(raw.text("PRAGMA page_size"));
         scribblePage(file, root, pageSize);
         // A commit of another connection makes the store read its pages again.
         raw.exec("PRAGMA user_version = 1");
       },
       "malformed"},
      {"table_dropped", [](const std::filesystem::path& file) { RawDb(file).exec("DROP TABLE prefs"); }, "prefs"},
      // SQLite itself goes on writing into the deleted or replaced file's log without a word.
      {"file_deleted", [](const std::filesystem::path& file) { std::filesystem::remove(file); }, "deleted or replaced",
       0},
      {"file_replaced_by_another_program",
       [](const std::filesystem::path& file) {
         const auto other = file.string() + ".new";
         RawDb(other).exec("CREATE TABLE scores(name TEXT, points INTEGER)");
         std::filesystem::rename(other, file);
       },
       "deleted or replaced"},
  };
}

class DamagedWhilePlaying : public testing::TestWithParam<LaterDamage> {};

TEST_P(DamagedWhilePlaying, IsMovedAsideAndEverythingTheGameHoldsGoesIntoAFreshFile) {
  ScratchFolder dir;
  const auto file = dir / "prefs.sqlite";
  LogCapture log;
  {
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store.ok()) << store.error();
    (*store)->setInt("硬币", 500);
    (*store)->setString("QUELVO_LAST_DAY_KEY", "2024/5/17");
    ASSERT_TRUE((*store)->flush().ok());

    EXPECT_TRUE((*store)->takeSetAside().empty());
    GetParam().damage(file);
    (*store)->setInt("分数", 3);
    auto written = (*store)->flush();
    EXPECT_TRUE(written.ok()) << written.error();
    // The game thread hears of it once, as news of a file set aside while playing.
    const auto told = (*store)->takeSetAside();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].atOpen);
    EXPECT_TRUE(told[0].file.filename().string().starts_with("prefs.sqlite.damaged-")) << told[0].file;
    for (int frame = 0; frame < 20; ++frame) {
      (*store)->setInt("frame", frame);
      ASSERT_TRUE((*store)->commit().ok());
    }
    ASSERT_TRUE((*store)->close().ok());
    EXPECT_TRUE((*store)->takeSetAside().empty());
  }
  EXPECT_EQ(log.count("moved aside as"), 1) << (log.lines.empty() ? "" : log.lines.front());
  EXPECT_TRUE(log.contains(GetParam().expected)) << (log.lines.empty() ? "" : log.lines.front());
  EXPECT_TRUE(log.contains(file.string()));
  EXPECT_EQ(setAsideFiles(dir).size(), GetParam().filesSetAside);

  LogCapture reopening;
  auto store = PrefStore::open(file);
  ASSERT_TRUE(store.ok()) << store.error();
  EXPECT_EQ((*store)->getInt("硬币"), 500) << "a value written before the damage";
  EXPECT_EQ((*store)->getString("QUELVO_LAST_DAY_KEY"), "2024/5/17");
  EXPECT_EQ((*store)->getInt("分数"), 3) << "the write that met the damage";
  EXPECT_EQ((*store)->getInt("frame"), 19);
  EXPECT_TRUE(reopening.lines.empty()) << reopening.lines.front();
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedWhilePlaying, testing::ValuesIn(laterDamages()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FullDisk, KeepsTheChangesSaysSoRarelyAndWritesThemOnceThereIsRoom) {
  FullDiskVfs vfs;
  ScratchFolder dir;
  const auto file = dir / "prefs.sqlite";
  LogCapture log;
  auto store = PrefStore::open(file);
  ASSERT_TRUE(store.ok()) << store.error();
  (*store)->setInt("硬币", 500);
  ASSERT_TRUE((*store)->flush().ok());

  vfs.full = true;
  // A second of play at 200 frames a second, each frame writing: the failure is reported once.
  int reported = 0;
  std::string failure;
  for (int frame = 0; frame < 200; ++frame) {
    (*store)->setInt("frame", frame);
    (*store)->setInt("硬币", 500 + frame);
    if (auto r = (*store)->commit(); !r) {
      ++reported;
      failure = r.error();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  auto stillFull = (*store)->flush();
  EXPECT_FALSE(stillFull.ok());
  EXPECT_EQ(reported, 1);
  EXPECT_NE(failure.find(file.string()), std::string::npos) << failure;
  EXPECT_NE(failure.find("full"), std::string::npos) << failure;
  EXPECT_NE(failure.find("kept"), std::string::npos) << failure;
  EXPECT_EQ((*store)->getInt("frame"), 199) << "reads go on from memory";

  vfs.full = false;
  auto written = (*store)->flush();
  ASSERT_TRUE(written.ok()) << written.error();
  EXPECT_TRUE(log.contains("written again after")) << (log.lines.empty() ? "" : log.lines.front());
  EXPECT_FALSE(log.contains("moved aside"));
  EXPECT_LE(log.lines.size(), 3u) << "a line for each frame's failure";
  RawDb raw(file);
  EXPECT_EQ(raw.text("SELECT group_concat(key || '=' || value) FROM (SELECT * FROM prefs ORDER BY key)"),
            "frame=199,硬币=699");
  EXPECT_TRUE(setAsideFiles(dir).empty());
  ASSERT_TRUE((*store)->close().ok());
}

// A full disk at quit: what could not be written is said (the game then says so on its way out),
// and the next start, with room again, opens the file as it was last written, whatever the final
// checkpoint managed.
TEST(FullDisk, AtQuitTheLossIsSaidAndTheNextStartOpensWhatWasWritten) {
  FullDiskVfs vfs;
  ScratchFolder dir;
  const auto file = dir / "prefs.sqlite";
  LogCapture log;
  {
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store.ok()) << store.error();
    (*store)->setInt("硬币", 1041);
    ASSERT_TRUE((*store)->flush().ok());
    vfs.full = true;
    (*store)->setInt("硬币", 1120);
    auto closed = (*store)->close();
    ASSERT_FALSE(closed.ok()) << "the last coins were not written";
    EXPECT_NE(closed.error().find(file.string()), std::string::npos) << closed.error();
    EXPECT_NE(closed.error().find("is lost"), std::string::npos) << closed.error();
    EXPECT_FALSE((*store)->close().ok()) << "a second close says it again";
  }
  vfs.full = false;
  auto again = PrefStore::open(file);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ((*again)->getInt("硬币"), 1041);
  EXPECT_TRUE((*again)->takeNews().empty());
  EXPECT_FALSE((*again)->readOnlyBecause());
  (*again)->setInt("硬币", 1045);
  EXPECT_TRUE((*again)->close().ok());
  EXPECT_TRUE(setAsideFiles(dir).empty());
}

}  // namespace
