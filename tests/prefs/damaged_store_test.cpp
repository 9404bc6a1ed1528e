// A preference file the game cannot use (damaged, foreign, newer, or refusing writes) is moved aside
// whole and the game starts with fresh preferences, saying so in the log; a healthy file is kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/prefs/pref_store.hpp"
#include "prefs_test_support.hpp"

namespace {

using engine::PrefStore;
using stickdrive_test::RawDb;
using stickdrive_test::readBytes;
using stickdrive_test::writeBytes;

// A healthy store with enough rows to span several pages.
std::string healthyStore(const ScratchFolder& dir) {
  // The name differs from prefs.sqlite, the file under test, as both lie in the same folder.
  auto file = dir / "source.db";
  {
    auto store = PrefStore::open(file);
    // An empty result tells the caller that the store could not be built; the test asserts that
    // its bytes are not empty.
    if (!store) return "";
    for (int i = 0; i < 200; ++i) (*store)->setString("key" + std::to_string(i), std::string(40, 'v'));
    (void)(*store)->close();
  }
  // The bytes are read only after the store is closed, since this one file must hold all the rows
  // without a log beside it.
  return readBytes(file);
}

std::string rawDatabase(const ScratchFolder& dir, const std::string& sql) {
  auto file = dir / "raw.db";
  {
    // The scope ends the connection before the file is read, so the bytes are those of a finished
    // database.
    RawDb raw(file);
    raw.exec(sql);
  }
  return readBytes(file);
}

struct DamageKind {
  // It names the test case, so it must be unique and made of letters, digits and underscores.
  const char* name;
  std::function<std::string(const ScratchFolder&)> makeBytes;
  const char* expected;  // part of the warning
  bool withLog = true;   // a -wal file of the same name lies beside it
};

// The kinds go from bytes that are no database, through broken pages, to sound databases with the
// wrong layout and finally ones that refuse inserts. The expected text is matched against the log,
// so rewording a warning means changing it here too.
std::vector<DamageKind> damageKinds() {
  return {
      {"text", [](const ScratchFolder&) { return std::string("coins=5\nscore=3\n"); }, "not a database"},
      {"junk",
       [](const ScratchFolder&) {
         std::string junk(8192, '\0');
         // The pattern is fixed, so a failure repeats: the bytes run 0, 138, 25 and so on. The
         // first is not the S with which a SQLite file begins.
         for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919) % 251);
         return junk;
       },
       "not a database"},
      {"sqlite_header_then_garbage",
       [](const ScratchFolder&) { return std::string("SQLite format 3\0", 16) + std::string(4080, 'x'); },
       "not a database"},
      {"truncated",
       [](const ScratchFolder& dir) {
         std::string bytes = healthyStore(dir);
         // The header survives, but the file is shorter than it claims. Page sizes are multiples
         // of 512, so half the file is a multiple of 256 and the extra 100 bytes put the cut
         // inside a page.
         return bytes.substr(0, bytes.size() / 2 + 100);
       },
       "preference store"},
      {"random_header_bytes",
       [](const ScratchFolder& dir) {
         std::string bytes = healthyStore(dir);
         // SQLite's file header is the first 100 bytes. They become 17, 148, 23 and so on, while
         // the pages behind them stay intact.
         for (size_t i = 0; i < 100 && i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 17) % 256);
         return bytes;
       },
       "not a database"},
      {"scribbled_table_page",
       [](const ScratchFolder& dir) {
         std::string bytes = healthyStore(dir);
         // These 16 bytes lie past the file header, so the file still presents itself as a SQLite
         // database and the damage shows only when its pages are examined.
         for (size_t i = 1024; i < 1024 + 16 && i < bytes.size(); ++i) bytes[i] = '\xff';
         return bytes;
       },
       "damaged"},
      {"foreign_database",
       [](const ScratchFolder& dir) {
         // No user_version is set, so it stays 0, unlike the databases below that carry 1 or 7.
         return rawDatabase(dir, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
       },
       "some other program"},
      {"newer_layout",
       [](const ScratchFolder& dir) {
         // The table has the usual column names, so the version number 7 is what sets this file
         // apart.
         return rawDatabase(dir,
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value); PRAGMA user_version = 7");
       },
       "newer version"},
      {"missing_table",
       [](const ScratchFolder& dir) { return rawDatabase(dir, "CREATE TABLE other(x); PRAGMA user_version = 1"); },
       "unexpected layout"},
      {"missing_columns",
       [](const ScratchFolder& dir) {
         return rawDatabase(dir, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); PRAGMA user_version = 1");
       },
       "unexpected layout"},
      {"integer_keys",
       [](const ScratchFolder& dir) {
         // Names and version fit, but the key's type does not: SQLite takes only integers in an
         // INTEGER PRIMARY KEY, so it could not hold text keys.
         return rawDatabase(dir,
                            "CREATE TABLE prefs(key INTEGER PRIMARY KEY, kind INTEGER, value);"
                            "INSERT INTO prefs VALUES(1, 0, 5); PRAGMA user_version = 1");
       },
       "key:INTEGER"},
      {"trigger_rejecting_writes",
       [](const ScratchFolder& dir) {
         // The table itself has the right layout and can be read, but the trigger aborts each
         // insert into it.
         return rawDatabase(
             dir,
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
             "WITHOUT ROWID;"
             "CREATE TRIGGER no_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'read only'); END;"
             "PRAGMA user_version = 1");
       },
       "rejects writes"},
      // Looks like the game's table to a reader, so only the write tried at open finds it. The file
      // is in write-ahead mode, so the read-write connection that tries the write must still leave
      // the log beside it as it was.
      {"check_rejecting_writes",
       [](const ScratchFolder& dir) {
         // The check refuses a row whose kind is 5 or less, and reading never evaluates it.
         // Write-ahead mode is recorded in the file itself, so it survives the copying of the
         // bytes.
         return rawDatabase(dir,
                            "PRAGMA journal_mode=WAL;"
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind > 5), "
                            "value) WITHOUT ROWID; PRAGMA user_version = 1");
       },
       "rejects writes"},
  };
}

std::vector<std::filesystem::path> setAsideFiles(const ScratchFolder& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with("prefs.sqlite.damaged-")) found.push_back(entry.path());
  }
  // The prefix also matches -wal and -shm files. A database's name is the beginning of theirs, so
  // sorting puts it before them, and the caller can take the front entry as the database.
  std::sort(found.begin(), found.end());
  return found;
}

class DamagedStore : public testing::TestWithParam<DamageKind> {};

TEST_P(DamagedStore, IsMovedAsideWithItsLogAndAFreshStoreStartsAndPersists) {
  ScratchFolder dir;
  auto file = dir / "prefs.sqlite";
  const std::string bytes = GetParam().makeBytes(dir);
  ASSERT_FALSE(bytes.empty());
  writeBytes(file, bytes);
  const std::string walBytes = "a write-ahead log the game must keep for whoever looks";
  if (GetParam().withLog) writeBytes(file.string() + "-wal", walBytes);

  LogCapture log;
  std::vector<PrefStore::SetAside> told;  // what the store's owner hears, to tell the player
  {
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store.ok()) << store.error();
    told = (*store)->takeSetAside();
    EXPECT_TRUE((*store)->takeSetAside().empty()) << "told once";
    EXPECT_EQ((*store)->getInt("硬币", -1), -1);
    (*store)->setInt("硬币", 42);
    ASSERT_TRUE((*store)->commit().ok());
    ASSERT_TRUE((*store)->close().ok());
    EXPECT_TRUE((*store)->takeSetAside().empty());
  }
  EXPECT_EQ(log.count("moved aside as"), 1);
  EXPECT_TRUE(log.contains(GetParam().expected)) << (log.lines.empty() ? "" : log.lines.front());
  EXPECT_TRUE(log.contains(file.string()));

  // The database and its own log under one new name, and nothing else: no log of the game's own
  // that looking at the file made beside it.
  auto aside = setAsideFiles(dir);
  ASSERT_FALSE(aside.empty());
  const std::filesystem::path moved = aside.front();
  EXPECT_EQ(readBytes(moved), bytes);
  EXPECT_EQ(told, (std::vector<PrefStore::SetAside>{{moved, true}}));
  std::vector<std::filesystem::path> expected = {moved};
  if (GetParam().withLog) {
    EXPECT_EQ(readBytes(moved.string() + "-wal"), walBytes);
    expected.push_back(moved.string() + "-wal");
  }
  EXPECT_EQ(aside, expected);

  // The fresh store is a healthy one: it opens again without a warning and keeps its value.
  LogCapture second;
  auto again = PrefStore::open(file);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ((*again)->getInt("硬币"), 42);
  EXPECT_FALSE(second.contains("moved aside"));
  EXPECT_TRUE((*again)->takeSetAside().empty());
  EXPECT_EQ(setAsideFiles(dir), aside);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore, testing::ValuesIn(damageKinds()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DamagedStore, AHealthyStoreIsNeitherMovedNorChanged) {
  ScratchFolder dir;
  auto file = dir / "prefs.sqlite";
  {
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store.ok()) << store.error();
    (*store)->setInt("硬币", 7);
    (*store)->setString("QUELVO_LAST_DAY_KEY", "2024/1/2");
    ASSERT_TRUE((*store)->close().ok());
  }
  // The bytes are taken after closing, when the first session has written everything it will
  // write.
  const std::string bytes = readBytes(file);
  LogCapture log;
  {
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store.ok()) << store.error();
    EXPECT_EQ((*store)->getInt("硬币"), 7);
    EXPECT_EQ((*store)->getString("QUELVO_LAST_DAY_KEY"), "2024/1/2");
    ASSERT_TRUE((*store)->close().ok());
  }
  EXPECT_TRUE(setAsideFiles(dir).empty());
  EXPECT_FALSE(log.contains("moved aside"));
  // The second session only reads, so even the write tried at opening must leave no trace in the
  // file.
  EXPECT_EQ(readBytes(file), bytes);
}

TEST(DamagedStore, ASecondDamagedFileInTheSameSecondGetsANameOfItsOwn) {
  ScratchFolder dir;
  auto file = dir / "prefs.sqlite";
  LogCapture log;
  for (const char* text : {"first junk", "second junk"}) {
    // The second pass overwrites the fresh store that the first one left under the same name.
    writeBytes(file, text);
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store.ok()) << store.error();
  }
  auto aside = setAsideFiles(dir);
  // No log is laid beside these files, so each opening leaves exactly one entry.
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {readBytes(aside[0]), readBytes(aside[1])};
  // The names need not sort in the order of the moves, so the contents are sorted before they are
  // compared.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first junk", "second junk"}));
}

}  // namespace

namespace {

// A journal beside the file that is no journal at all made SQLite refuse the file for ever (as
// "read-only"): it goes aside under a damaged name, and the good file opens with what it holds.
TEST(DamagedStore, AJournalThatIsNoJournalIsMovedAsideAndTheGoodFileOpens) {
  ScratchFolder dir;
  const auto file = dir / "prefs.sqlite";
  {
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store.ok()) << store.error();
    (*store)->setInt("硬币", 1041);
    ASSERT_TRUE((*store)->close().ok());
  }
  const std::string garbage(3000, '\x5a');
  writeBytes(file.string() + "-journal", garbage);
  LogCapture log;
  auto store = PrefStore::open(file);
  ASSERT_TRUE(store.ok()) << store.error();
  EXPECT_EQ((*store)->getInt("硬币"), 1041);
  EXPECT_FALSE(std::filesystem::exists(file.string() + "-journal"));
  auto aside = setAsideFiles(dir);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(aside[0].string().ends_with("-journal")) << aside[0];
  EXPECT_EQ(readBytes(aside[0]), garbage);
  EXPECT_TRUE(log.contains("is not one SQLite can use; it was moved aside as")) << log.lines.size();
  (*store)->setInt("硬币", 1042);
  ASSERT_TRUE((*store)->close().ok());
}

// A folder where the file should be is set aside like a damaged file, with what is in it.
TEST(DamagedStore, AFolderWhereTheFileShouldBeIsMovedAsideAndAFreshStoreStarts) {
  ScratchFolder dir;
  const auto file = dir / "prefs.sqlite";
  std::filesystem::create_directories(file);
  writeBytes(file / "notes.txt", "someone's notes");
  LogCapture log;
  auto store = PrefStore::open(file);
  ASSERT_TRUE(store.ok()) << store.error();
  const auto told = (*store)->takeSetAside();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].atOpen);
  EXPECT_EQ(readBytes(told[0].file / "notes.txt"), "someone's notes");
  EXPECT_TRUE(log.contains("is a folder, not a file; it was moved aside as"));
  (*store)->setInt("硬币", 5);
  ASSERT_TRUE((*store)->close().ok());
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// Values the game cannot read (another kind than it asks for, or one it cannot decode at all) read
// as their fallback; before the game first writes over one, a copy of the file as it was is kept,
// once, and the player is told.
TEST(UnreadableValues, AreKeptInACopyOfTheFileBeforeTheFirstWriteOverThem) {
  ScratchFolder dir;
  const auto file = dir / "prefs.sqlite";
  {
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store.ok()) << store.error();
    (*store)->setString("硬币", "很多");
    (*store)->setInt("分数", 3);
    ASSERT_TRUE((*store)->close().ok());
  }
  RawDb(file).exec("INSERT INTO prefs(key, kind, value) VALUES('Scorekill', 0, 2.5)");
  LogCapture log;
  auto store = PrefStore::open(file);
  ASSERT_TRUE(store.ok()) << store.error();
  EXPECT_EQ((*store)->getInt("硬币"), 0) << "text read as an int: the fallback";
  (*store)->setInt("分数", 4);  // a value it could read: no copy
  ASSERT_TRUE((*store)->flush().ok());
  EXPECT_TRUE(setAsideFiles(dir).empty());
  EXPECT_TRUE((*store)->takeNews().empty());

  (*store)->setInt("硬币", 10);
  (*store)->setInt("Scorekill", 5);
  ASSERT_TRUE((*store)->flush().ok());
  auto kept = setAsideFiles(dir);
  ASSERT_EQ(kept.size(), 1u);
  {
    RawDb copy(kept[0]);
    EXPECT_EQ(copy.text("SELECT value FROM prefs WHERE key = '硬币'"), "很多");
    EXPECT_EQ(copy.text("SELECT value FROM prefs WHERE key = 'Scorekill'"), "2.5");
    EXPECT_EQ(copy.text("SELECT value FROM prefs WHERE key = '分数'"), "4");
  }
  EXPECT_EQ((*store)->takeNews(), std::vector<PrefStore::News>{PrefStore::News::UnreadableValueKept});
  (*store)->setInt("硬币", 11);
  ASSERT_TRUE((*store)->close().ok());
  EXPECT_EQ(setAsideFiles(dir).size(), 1u) << "once";
  EXPECT_TRUE((*store)->takeNews().empty());
  EXPECT_EQ(RawDb(file).text("SELECT value FROM prefs WHERE key = '硬币'"), "11");
}

}  // namespace
