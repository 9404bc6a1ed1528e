// The preference store on a real SQLite file: values, kinds, persistence, and refusing files it
// must not touch.
#include "platform/prefs/pref_store.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

#include "prefs_test_support.hpp"

namespace {

using engine::PrefStore;
using stickdrive_test::RawDb;
using stickdrive_test::readBytes;
using stickdrive_test::runInChild;
using stickdrive_test::writeBytes;

// Unwraps the open result for the tests. A failed open is recorded with EXPECT, because gtest's
// ASSERT macros need a function returning void, and null comes back. The test goes on running
// after that, so callers follow with ASSERT_TRUE before they use the pointer.
std::unique_ptr<PrefStore> openOrFail(const std::filesystem::path& file) {
  auto store = PrefStore::open(file);
  EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
  return store.ok() ? std::move(store).value() : nullptr;
}

// Floats are compared by bit pattern because == is wrong for two of the cases tested: a NaN is
// unequal to itself, and -0.0f equals 0.0f, so a lost sign would go unseen.
std::uint32_t bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

TEST(PrefStore, FreshStoreReadsFallbacksAndCreatesItsFolders) {
  ScratchFolder dir;
  // Neither "deep" nor "er" exists yet, so open has to create both levels before SQLite can create
  // the file.
  auto file = dir / "deep/er/prefs.db";
  auto store = openOrFail(file);
  ASSERT_TRUE(store);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(store->getInt("硬币"), 0);
  EXPECT_EQ(store->getInt("分数", 7), 7);
  EXPECT_EQ(store->getFloat("QUELVO_APP_TIME_KEY"), 0.0f);
  EXPECT_EQ(store->getString("QUELVO_LAST_DAY_KEY", "lastDay"), "lastDay");
  EXPECT_EQ(store->getString("missing"), "");
  EXPECT_TRUE(store->close().ok());
}

// Values that a careless store loses: limits, signed zero, NaN payloads, denormals, text with
// NUL bytes, keys that differ only in case or are Chinese.
TEST(PrefStore, EveryKindRoundTripsExactlyThroughTheFile) {
  ScratchFolder dir;
  auto file = dir / "prefs.db";
  // "Score" and "score" get different values, so a lookup that ignores case would return the wrong
  // one of the two. The limits show that nothing narrows or offsets an int on its way through the
  // file.
  const std::vector<std::pair<std::string, int>> ints = {{"硬币", 123456},
                                                         {"分数", -1},
                                                         {"音乐", 1},
                                                         {"min", std::numeric_limits<int>::min()},
                                                         {"max", std::numeric_limits<int>::max()},
                                                         {"Score", 1},
                                                         {"score", 2}};
  const std::vector<std::pair<std::string, float>> floats = {{"QUELVO_APP_TIME_KEY", 0.1f},
                                                             {"negative zero", -0.0f},
                                                             {"nan payload", std::bit_cast<float>(0x7fc12345u)},
                                                             {"denormal", std::numeric_limits<float>::denorm_min()},
                                                             {"infinity", -std::numeric_limits<float>::infinity()},
                                                             {"largest", std::numeric_limits<float>::max()}};
  // The explicit lengths are needed: built from the bare literal, "a\0b" would stop at the NUL and
  // become "a". The key's 12 bytes are 3 for "key", 1 for the NUL and 8 for "with nul".
  const std::vector<std::pair<std::string, std::string>> strings = {{"QUELVO_LAST_DAY_KEY", "2024/5/17"},
                                                                    {"音乐名", "小苹果"},
                                                                    {"empty", ""},
                                                                    {"nul", std::string("a\0b", 3)},
                                                                    {std::string("key\0with nul", 12), "x"}};
  {
    // This store lives in its own scope and is closed before the file is opened again, so the
    // reads further down can come only from the file and not from values still in memory.
    auto store = openOrFail(file);
    ASSERT_TRUE(store);
    for (const auto& [key, value] : ints) store->setInt(key, value);
    for (const auto& [key, value] : floats) store->setFloat(key, value);
    for (const auto& [key, value] : strings) store->setString(key, value);
    ASSERT_TRUE(store->commit().ok());
    ASSERT_TRUE(store->close().ok());
  }
  auto store = openOrFail(file);
  ASSERT_TRUE(store);
  // The fallbacks 42 and "fallback" are not among the stored values, so an entry that was lost
  // shows up as a mismatch instead of passing by chance.
  for (const auto& [key, value] : ints) EXPECT_EQ(store->getInt(key, 42), value) << key;
  for (const auto& [key, value] : floats) EXPECT_EQ(bits(store->getFloat(key, 42)), bits(value)) << key;
  for (const auto& [key, value] : strings) EXPECT_EQ(store->getString(key, "fallback"), value) << key;
  // In UTF-8 this key is the first three of the six bytes of "硬币", so a lookup that matched on a
  // prefix would find 123456.
  EXPECT_EQ(store->getInt("硬", 42), 42) << "a prefix of a key is another key";

  // The Chinese keys are stored as their UTF-8 bytes, not transcoded or escaped.
  RawDb raw(file);
  EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = '硬币'"), "123456");
}

TEST(PrefStore, ReadingAnotherKindGivesTheFallbackAndWritingAnotherKindReplaces) {
  ScratchFolder dir;
  auto file = dir / "prefs.db";
  auto store = openOrFail(file);
  ASSERT_TRUE(store);
  store->setInt("k", 5);
  // The wrong kind gives the fallback, without converting 5 to 5.0f or to "5". The int read two
  // lines down shows that such reads leave the stored value alone.
  EXPECT_EQ(store->getFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(store->getString("k", "fb"), "fb");
  EXPECT_EQ(store->getInt("k", -1), 5);

  store->setString("k", "text");
  EXPECT_EQ(store->getInt("k", -1), -1);
  EXPECT_EQ(store->getString("k"), "text");
  // Both writes to "f" happen before anything is committed, so the file must receive the later
  // kind only: the int 3, with no trace of 2.5f.
  store->setFloat("f", 2.5f);
  store->setInt("f", 3);
  EXPECT_EQ(store->getFloat("f", -1.0f), -1.0f);
  // No commit comes before this; close itself has to write the pending changes that the reopened
  // store reads.
  ASSERT_TRUE(store->close().ok());

  auto reopened = openOrFail(file);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->getString("k"), "text");
  EXPECT_EQ(reopened->getInt("k", -1), -1);
  EXPECT_EQ(reopened->getInt("f", -1), 3);
  RawDb raw(file);
  EXPECT_EQ(raw.text("SELECT count(*) FROM prefs"), "2") << "one row per key, whatever its history";
}

// The game reads its values every frame: a value of the wrong kind is said once per key and kind
// asked for, naming both kinds, not sixty times a second.
TEST(PrefStore, AReadOfTheWrongKindIsWarnedOnceForEachKeyAndKindAskedFor) {
  ScratchFolder dir;
  auto store = openOrFail(dir / "prefs.db");
  ASSERT_TRUE(store);
  store->setString("硬币", "很多");
  store->setFloat("QUELVO_APP_TIME_KEY", 2.5f);
  // Created after the open and the writes, so the line counts below cover the reads alone.
  LogCapture log;
  // Each round makes three reads of the wrong kind, 300 in all, which must leave three lines. The
  // text read matches its kind and the missing key holds nothing, so neither adds a line.
  for (int frame = 0; frame < 100; ++frame) {
    EXPECT_EQ(store->getInt("硬币", 7), 7);
    EXPECT_EQ(store->getFloat("硬币", 1.5f), 1.5f);
    EXPECT_EQ(store->getString("硬币"), "很多");
    EXPECT_EQ(store->getInt("QUELVO_APP_TIME_KEY"), 0);
    EXPECT_EQ(store->getInt("missing", 3), 3);
  }
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.count("\"硬币\" holds text, not an int"), 1);
  EXPECT_EQ(log.count("\"硬币\" holds text, not a float"), 1);
  EXPECT_EQ(log.count("\"QUELVO_APP_TIME_KEY\" holds a float, not an int"), 1);
  EXPECT_EQ(log.count((dir / "prefs.db").string()), 3);

  store->setInt("硬币", 5);  // now of another kind: a read as text is a new mistake
  EXPECT_EQ(store->getInt("硬币"), 5);
  EXPECT_EQ(store->getString("硬币", "-"), "-");
  // The repeated read must stay silent: three earlier lines plus one for the new mismatch make the
  // four expected below.
  EXPECT_EQ(store->getString("硬币", "-"), "-");
  EXPECT_EQ(log.count("\"硬币\" holds an int, not text"), 1);
  EXPECT_EQ(log.lines.size(), 4u);
}

TEST(PrefStore, DeleteAllEmptiesTheStoreNowAndTheFileAtCommit) {
  ScratchFolder dir;
  auto file = dir / "prefs.db";
  auto store = openOrFail(file);
  ASSERT_TRUE(store);
  store->setInt("硬币", 500);
  store->setFloat("QUELVO_APP_TIME_KEY", 12.5f);
  store->setString("QUELVO_LAST_DAY_KEY", "today");
  // Puts the three rows into the file first. Without it the count before the second flush would be
  // 0 and could not show that the wipe was still waiting.
  ASSERT_TRUE(store->flush().ok());

  store->deleteAll();
  EXPECT_EQ(store->getInt("硬币"), 0);
  EXPECT_EQ(store->getFloat("QUELVO_APP_TIME_KEY"), 0.0f);
  EXPECT_EQ(store->getString("QUELVO_LAST_DAY_KEY", "lastDay"), "lastDay");
  RawDb raw(file);
  EXPECT_EQ(raw.text("SELECT count(*) FROM prefs"), "3") << "nothing reaches the disk before commit";

  // Order matters here: the wipe covers what was set before it, and this later write must be
  // applied after the deletion. One row in the file then stands for both, the old three gone and
  // this one present.
  store->setInt("分数", 1);  // written after the wipe, so it survives it
  ASSERT_TRUE(store->flush().ok());
  EXPECT_EQ(raw.text("SELECT count(*) FROM prefs"), "1");
  ASSERT_TRUE(store->close().ok());

  auto reopened = openOrFail(file);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->getInt("硬币"), 0);
  EXPECT_EQ(reopened->getInt("分数"), 1);
}

// flush() is commit() plus waiting for the writer thread, so that the file can be looked at.
TEST(PrefStore, OnlyCommitWritesAndAnEmptyCommitWritesNothing) {
  ScratchFolder dir;
  auto file = dir / "prefs.db";
  auto store = openOrFail(file);
  ASSERT_TRUE(store);
  // One connection serves the whole test, because data_version values can be compared only within
  // the same connection. It only reads, so a changed number means that the store has committed.
  RawDb raw(file);
  // data_version changes whenever another connection commits to the file.
  auto version = [&] { return raw.text("PRAGMA data_version"); };
  const std::string before = version();

  store->setInt("硬币", 10);
  EXPECT_EQ(store->getInt("硬币"), 10) << "a write is visible at once";
  EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = '硬币'"), "<none>");
  EXPECT_EQ(version(), before);

  ASSERT_TRUE(store->flush().ok());
  EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = '硬币'"), "10");
  const std::string afterWrite = version();
  EXPECT_NE(afterWrite, before);

  // Two cases share the version check at the end: a flush with nothing changed, and a flush after
  // setting a key to the value it already holds. Neither may commit a transaction.
  ASSERT_TRUE(store->flush().ok());
  store->setInt("硬币", 10);  // the value it already has
  ASSERT_TRUE(store->flush().ok());
  EXPECT_EQ(version(), afterWrite);
}

TEST(PrefStore, AWriteThatCannotGoThroughKeepsItsChangesForTheNextOne) {
  ScratchFolder dir;
  auto file = dir / "prefs.db";
  auto store = openOrFail(file);
  ASSERT_TRUE(store);
  store->setInt("硬币", 1);
  ASSERT_TRUE(store->flush().ok());

  RawDb other(file);
  other.exec("BEGIN IMMEDIATE");  // another writer holds the file: the game thread must not wait for it
  // The changes made under the lock are an overwrite, a wipe and a new key. Applied in order they
  // leave a single row, 分数=3.
  store->setInt("硬币", 2);
  store->deleteAll();
  store->setInt("分数", 3);
  EXPECT_TRUE(store->commit().ok()) << "the frame hands its changes over and goes on";
  // commit reported success because it does not wait for the write. flush does wait, so the lock
  // shows up here as an error, which must name the file and say that the changes are kept.
  auto blocked = store->flush();
  ASSERT_FALSE(blocked.ok());
  EXPECT_NE(blocked.error().find(file.string()), std::string::npos) << blocked.error();
  EXPECT_NE(blocked.error().find("kept"), std::string::npos) << blocked.error();
  // The blocked attempt left nothing half done: the row from the first flush is still the whole
  // table.
  EXPECT_EQ(other.text("SELECT group_concat(key || '=' || value) FROM prefs"), "硬币=1");
  other.exec("COMMIT");

  EXPECT_EQ(store->getInt("分数"), 3);
  // Nothing is set between the failed flush and this one, so what gets written are the kept
  // changes. The wipe must be kept too, otherwise the old 硬币 row would still stand beside 分数=3.
  ASSERT_TRUE(store->flush().ok());
  EXPECT_EQ(other.text("SELECT group_concat(key || '=' || value) FROM prefs"), "分数=3");
}

TEST(PrefStore, CloseCommitsAndLaterCommitsAreRefused) {
  ScratchFolder dir;
  auto file = dir / "prefs.db";
  {
    auto store = openOrFail(file);
    ASSERT_TRUE(store);
    store->setInt("硬币", 99);
    ASSERT_TRUE(store->close().ok());
    // Values stay readable from memory after close. Setting one still works as well, but the
    // commit is refused, so the next open finds 99 and not 100.
    EXPECT_EQ(store->getInt("硬币"), 99);
    store->setInt("硬币", 100);
    EXPECT_FALSE(store->commit().ok());
  }
  {
    auto store = openOrFail(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("硬币"), 99);
    store->setInt("分数", 4);  // left to the destructor
  }
  auto store = openOrFail(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("分数"), 4);
  ASSERT_TRUE(store->close().ok());
  // SQLite removes the write-ahead log when the last connection closes cleanly, so a leftover
  // "-wal" file would mean that a connection stayed open or its final checkpoint did not finish.
  EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal")) << "a clean close leaves no log behind";
}

TEST(PrefStore, ValuesCarryAcrossSeparateProcesses) {
  ScratchFolder dir;
  auto file = dir / "prefs.db";
  // The writer ends abruptly, without close: what the writer thread has written must be enough.
  int written = runInChild([&] {
    // Each failing step returns its own number, which becomes the child's exit code and tells in
    // the parent which step went wrong. gtest failures recorded in a child would not reach the
    // parent.
    auto store = PrefStore::open(file);
    if (!store) return 10;
    (*store)->setInt("硬币", 777);
    (*store)->setFloat("QUELVO_APP_TIME_KEY", 3.25f);
    (*store)->setString("QUELVO_LAST_DAY_KEY", "2024/1/2");
    // flush rather than commit: commit only hands the changes to the writer thread, and the
    // process could end before they were written.
    if (!(*store)->flush()) return 11;
    // Leaves from inside the body, while the store is still alive. Returning 0 would run the
    // store's destructor first, which writes pending changes and would hide a flush that had not.
    _exit(0);
  });
  ASSERT_EQ(written, 0);

  int read = runInChild([&] {
    auto store = PrefStore::open(file);
    if (!store) return 20;
    if ((*store)->getInt("硬币") != 777) return 21;
    if ((*store)->getFloat("QUELVO_APP_TIME_KEY") != 3.25f) return 22;
    if ((*store)->getString("QUELVO_LAST_DAY_KEY") != "2024/1/2") return 23;
    (*store)->setInt("硬币", 778);
    return (*store)->close() ? 0 : 24;
  });
  ASSERT_EQ(read, 0);

  // The parent opens the file only after both children have ended, since no open store may be
  // carried across a fork.
  auto store = openOrFail(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("硬币"), 778);
}

// (A folder where the file should be is moved aside like a damaged file: see damaged_store_test.)
TEST(PrefStore, PathsThatCannotHoldTheFileAreErrorsNamingThem) {
  ScratchFolder dir;
  // A regular file stands where the path needs a folder, so the folder can be neither found nor
  // created. Its bytes are compared afterwards to show that open did not replace it.
  writeBytes(dir / "plain file", "not a folder");
  for (const auto& file : {dir / "plain file/prefs.db"}) {
    auto store = PrefStore::open(file);
    ASSERT_FALSE(store.ok()) << file;
    EXPECT_NE(store.error().find(file.string()), std::string::npos) << store.error();
  }
  EXPECT_EQ(readBytes(dir / "plain file"), "not a folder");
}

// Permission cases need a user the file system can say no to: as root the check runs in a child
// that drops to "nobody". A file that can be read but not written opens for reading only, with
// what it holds; one that cannot be read, or cannot be made, is an error.
struct DeniedCase {
  // Becomes part of the test's name, where gtest accepts only letters, digits and underscores.
  const char* name;
  // Runs in the parent, after the seed store is closed and before the fork, so it can change
  // permissions with rights that the child may have given up.
  std::function<std::filesystem::path(const ScratchFolder&)> prepare;  // returns the path to open
  // Text that must occur in the child's message, whether that is an error or the report of a
  // read-only open.
  const char* expected;
  bool readOnly = false;  // opens for reading only instead of failing
};

class PrefStoreDenied : public testing::TestWithParam<DeniedCase> {};

// The parent seeds a store holding 5 coins, sets the permissions and forks. The child drops its
// rights, tries to open the file and sends back what happened through a pipe, while its exit code
// says whether the kind of outcome was right. The parent then checks the message and that the
// file's bytes are unchanged.
TEST_P(PrefStoreDenied, IsAnErrorAndChangesNothing) {
  ScratchFolder dir;
  // The child's user must be able to pass through the scratch folder, otherwise an open could fail
  // here rather than at the permission being tested.
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  {
    auto seed = PrefStore::open(dir / "store/prefs.db");
    ASSERT_TRUE(seed.ok());
    (*seed)->setInt("硬币", 5);
    ASSERT_TRUE((*seed)->close().ok());
  }
  const auto file = GetParam().prepare(dir);
  // Stays empty when the path does not exist, as with other.db, and the byte comparison at the end
  // is then skipped.
  const std::string before = std::filesystem::exists(file) ? readBytes(file) : "";

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  int code = runInChild([&] {
    // Each process closes the end it does not use.
    close(pipeFds[0]);
    // The group has to go first: once the user is no longer root, the process may not change its
    // group. A test run by an ordinary user skips both calls, as the file system already refuses
    // that user.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 30;
    auto store = PrefStore::open(file);
    // One of three texts: the error, the read-only reason with the coins read from the file, or
    // "opened" for a store that can write.
    std::string message = !store.ok()                   ? store.error()
                          : (*store)->readOnlyBecause() ? "read only (" + *(*store)->readOnlyBecause() + "), coins " +
                                                              std::to_string((*store)->getInt("硬币"))
                                                        : "opened";
    if (write(pipeFds[1], message.data(), message.size()) < 0) return 31;
    // Gives 0 when the open succeeded exactly where readOnly is set. A store that opened for
    // writing would also give 0 in a read-only case; there the message is "opened", and the check
    // for "read only" in the parent catches it.
    return store.ok() != GetParam().readOnly ? 1 : 0;
  });
  // While the parent held its own write end, a read from an empty pipe would wait forever instead
  // of reporting the end of the data.
  close(pipeFds[1]);
  char buffer[1024];
  // The child has already exited, so its message is waiting in the pipe and one read fetches it,
  // up to 1024 bytes. A failed or empty read becomes an empty message.
  ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
  close(pipeFds[0]);
  std::string message(buffer, got > 0 ? static_cast<size_t>(got) : 0);

  EXPECT_EQ(code, 0) << message;
  if (GetParam().readOnly)
    EXPECT_NE(message.find("read only"), std::string::npos) << message;
  else
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  // In the read-only cases this is "coins 5", which shows that the seeded value was really read
  // and not replaced by the fallback 0.
  EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  if (!before.empty()) {
    EXPECT_EQ(readBytes(file), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Permissions, PrefStoreDenied,
                         testing::Values(DeniedCase{"unreadable_file",
                                                    [](const ScratchFolder& dir) {
                                                      auto file = dir / "store/prefs.db";
                                                      std::filesystem::permissions(file, std::filesystem::perms::none);
                                                      return file;
                                                    },
                                                    "cannot be opened"},
                                         DeniedCase{"read_only_file",
                                                    [](const ScratchFolder& dir) {
                                                      auto file = dir / "store/prefs.db";
                                                      std::filesystem::permissions(file, std::filesystem::perms(0444));
                                                      return file;
                                                    },
                                                    "coins 5", true},
                                         DeniedCase{"read_only_folder_new_file",
                                                    [](const ScratchFolder& dir) {
                                                      std::filesystem::permissions(dir / "store",
                                                                                   std::filesystem::perms(0555));
                                                      // A file that does not exist yet: its folder can be
                                                      // read and entered but takes no new entries.
                                                      return dir / "store/other.db";
                                                    },
                                                    "not writable"},
                                         DeniedCase{"read_only_folder_existing_file",
                                                    [](const ScratchFolder& dir) {
                                                      auto file = dir / "store/prefs.db";
                                                      // The file itself may be written by anyone. The
                                                      // folder is what refuses, and SQLite needs to create
                                                      // its journal or log files beside the database in
                                                      // order to write, so the store has to settle for
                                                      // reading.
                                                      std::filesystem::permissions(file, std::filesystem::perms(0666));
                                                      std::filesystem::permissions(dir / "store",
                                                                                   std::filesystem::perms(0555));
                                                      return file;
                                                    },
                                                    "coins 5", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PrefStore, BadStoredEntriesAreSkippedWithALogLineAndKeptInTheFile) {
  ScratchFolder dir;
  auto file = dir / "prefs.db";
  {
    auto store = openOrFail(file);
    ASSERT_TRUE(store);
    store->setInt("硬币", 8);
    ASSERT_TRUE(store->close().ok());
  }
  {
    RawDb raw(file);
    // Rows that the store's own setters would not write. 4294967296 is 2^32, one more than 32 bits
    // can hold; cut down to an int it would read as 0, which the fallback -1 tells apart. The last
    // row has a blob as its key and must not answer for the text key "key".
    raw.exec(
        "INSERT INTO prefs VALUES('big', 0, 4294967296);"
        "INSERT INTO prefs VALUES('text int', 0, 'seven');"
        "INSERT INTO prefs VALUES('odd kind', 9, 1);"
        "INSERT INTO prefs VALUES('float bits', 1, -5);"
        "INSERT INTO prefs VALUES(x'6b6579', 2, 'blob key');");
  }
  // Placed before the open, so that lines logged while the rows are loaded are caught as well.
  LogCapture log;
  auto store = openOrFail(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->getInt("硬币"), 8);
  EXPECT_EQ(store->getInt("big", -1), -1);
  EXPECT_EQ(store->getInt("text int", -1), -1);
  EXPECT_EQ(store->getInt("odd kind", -1), -1);
  EXPECT_EQ(store->getFloat("float bits", -1), -1);
  EXPECT_EQ(store->getString("key", "-"), "-");
  // The quotes are part of the search, so that "key" is matched as a whole quoted name and not
  // inside some other word.
  for (const char* key : {"\"big\"", "\"text int\"", "\"odd kind\"", "\"float bits\"", "\"key\""}) {
    EXPECT_TRUE(log.contains(key)) << key;
  }
  EXPECT_TRUE(log.contains(file.string()));

  // Makes the close write to the file. The six rows counted afterwards are this one and the five
  // bad ones, so saving leaves entries that the store could not read where they are.
  store->setInt("硬币", 9);
  ASSERT_TRUE(store->close().ok());
  RawDb raw(file);
  EXPECT_EQ(raw.text("SELECT count(*) FROM prefs"), "6");
}

}  // namespace
