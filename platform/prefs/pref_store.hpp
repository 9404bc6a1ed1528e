#pragma once
// The game's persistent preferences: 32-bit ints, 32-bit floats and UTF-8 strings by key, in one
// SQLite file.
//
// Reads come from an in-memory copy loaded at open, and writes are visible at once; the disk is
// written only by commit(), which the game calls once per frame and at exit, so a kill loses at
// most the last frame's writes. Keys are case-sensitive and kept byte for byte. Each key holds one
// kind of value: reading it as another kind yields the fallback, writing another kind replaces it.
//
// Everything here runs on the game thread; checkpoints of the write-ahead log run on a background
// thread of the store's own (see checkpointer.hpp).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/result.hpp"

namespace engine {

// One stored value; its kind is the variant's index (int, float, text).
using PrefValue = std::variant<int, float, std::string>;

class PrefStore {
 public:
  // Opens the file, creating it and its folders when missing. A file that is not a preference
  // database of this game, is damaged, or rejects a write is checked before anything is changed in
  // it, then moved aside whole (with its log files) as FILE.damaged-<UTC time> and a fresh store is
  // started in its place, with a warning in the log: the player keeps playing, and the old bytes
  // are kept for whoever wants to look at them. A file that cannot be read or written at all
  // (permissions, a folder in the way) is an error naming the file, and is left as it was.
  static Result<std::unique_ptr<PrefStore>> open(const std::filesystem::path& file);

  // Closes the store if close() was not called; a failure is written to the log.
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0) const;
  std::string getString(std::string_view key, std::string_view fallback = "") const;

  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  // Every key and its value, sorted by key (bytewise).
  std::vector<std::pair<std::string, PrefValue>> entries() const;
  void set(std::string_view key, const PrefValue& value);

  // Removes every key; the file is emptied at the next commit.
  void deleteAll();

  // Writes every change since the last successful commit in one transaction; does nothing when
  // nothing changed. On failure nothing is written and the changes are kept for the next commit.
  Result<void> commit();

  // Commits, stops the checkpoint thread and empties the log into the database. Values stay
  // readable afterwards, but nothing more reaches the disk.
  Result<void> close();

  const std::filesystem::path& file() const;

 private:
  struct State;
  // Opens the file as it is; `damaged` tells whether a failure was the file's own content.
  static Result<std::unique_ptr<PrefStore>> openAsItIs(const std::filesystem::path& file, bool& damaged);
  explicit PrefStore(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace engine
