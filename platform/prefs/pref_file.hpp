#pragma once
// The preference file itself: its layout, the checks that tell a usable file from a damaged one,
// opening it, moving a damaged one aside, and writing a set of changes into it in one transaction.
// Nothing here keeps state between calls or knows about threads: the store opens the file on the
// game thread, and its writer thread owns the connection from then on.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/result.hpp"
#include "platform/prefs/sqlite_connection.hpp"

namespace engine::prefs {

// One stored value; its kind is the variant's index (int, float, text).
using Value = std::variant<int, float, std::string>;
enum Kind : int { kIntKind = 0, kFloatKind = 1, kStringKind = 2 };

// Equal kinds and equal bits (so -0.0 differs from 0.0 and a NaN equals itself).
bool sameValue(const Value& a, const Value& b);

// "an int", "a float", "text".
const char* kindName(std::size_t kind);

// One frame's writes, as the game thread hands them over: when clearFirst is set (the game deleted
// every key), the file is emptied before the values are written.
struct Batch {
  bool clearFirst = false;
  // The batch writes over a value the game could not read: a copy of the file as it is is kept
  // before it is written (see keepCopy).
  bool keepCopyFirst = false;
  std::vector<std::pair<std::string, Value>> values;
};

// Writes not yet in the file: later batches folded over earlier ones, key by key.
struct PendingWrites {
  bool clearFirst = false;
  bool keepCopyFirst = false;
  std::map<std::string, Value, std::less<>> values;

  // Copies rather than takes the batch's values: what the game thread allocated, it frees.
  void add(const Batch& batch);
  bool empty() const { return !clearFirst && values.empty(); }
  void clear() { *this = {}; }
};

// A file opened for reading and writing, checked, in write-ahead-log mode, with what it holds.
struct OpenedFile {
  sqlite::Connection db;
  std::vector<std::pair<std::string, Value>> entries;
  std::vector<std::string> skipped;         // why each unreadable entry was left out (it stays in the file)
  std::vector<std::string> warnings;        // what opening did beside the file (a stray journal moved aside)
  std::vector<std::string> unreadableKeys;  // the keys of the skipped entries
};

// Opens the file as it is, creating it and its folders when missing. Errors say what is wrong (the
// caller puts the file's name in front); `damaged` is set when the fault is the file's own content.
Result<OpenedFile> openFile(const std::filesystem::path& file, bool& damaged);

// The suffixes of the log files lying beside the file ("-wal", "-shm", "-journal").
std::vector<std::string> logsBeside(const std::filesystem::path& file);

// What the file holds, read from a copy of it (and its log) in a private folder, without writing a
// byte beside the file itself: for a file the game may read but not write (a read-only folder, a
// full disk). Errors say what is wrong with the file; `skipped` as for openFile.
Result<std::vector<std::pair<std::string, Value>>> readThroughCopy(const std::filesystem::path& file,
                                                                   std::vector<std::string>& skipped);

// Moves the file and its log files to FILE.damaged-<UTC time>[-N] (the log files keep their
// suffixes, so SQLite pairs them again if someone opens the copy) and returns the new name. Files
// that are not there are skipped. With `logs`, only those log files go with it and any others
// (the game's own, made while it looked at the file) are removed.
Result<std::filesystem::path> setAside(const std::filesystem::path& file);
Result<std::filesystem::path> setAside(const std::filesystem::path& file, const std::vector<std::string>& logs);

// Writes a copy of what the connection's file holds now to FILE.damaged-<UTC time>[-N] (named as a
// file set aside is, so whoever looks for the game's old files finds it) and returns its name.
Result<std::filesystem::path> keepCopy(sqlite3* db, const std::filesystem::path& file);

// Whether a write that failed with this SQLite result code failed because of what the file holds
// (damaged pages, a layout or trigger that rejects the write, a file replaced by a read-only one),
// rather than for a passing reason (a full disk, an I/O error, a lock held by someone else).
bool failedOnContent(int resultCode);

// The statements that write changes, prepared once for a connection.
class FileWriter {
 public:
  static Result<FileWriter> prepare(sqlite3* db);

  // Writes the changes in one transaction; on failure nothing of them is written, and
  // `resultCode` is SQLite's code for what failed.
  Result<void> write(const PendingWrites& changes, int& resultCode);

  // Finalises the statements (before the connection is closed).
  void reset();

 private:
  sqlite3* db_ = nullptr;
  sqlite::Statement begin_, commit_, rollback_, upsert_, deleteAll_;
};

}  // namespace engine::prefs
