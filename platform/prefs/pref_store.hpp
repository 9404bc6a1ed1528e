#pragma once
// The game's persistent preferences: 32-bit ints, 32-bit floats and UTF-8 strings by key, in one
// SQLite file.
//
// Reads come from an in-memory copy loaded at open, and writes are visible at once. commit(), which
// the game calls once per frame and at exit, hands the frame's changes to a writer thread of the
// store's own and returns at once: a frame never waits for the disk, nor for the writer. The
// writer picks up what has queued within a few milliseconds and commits it in one transaction, so
// a kill loses at most the writes of the last frame or two, and never part of a frame. Checkpoints
// of the write-ahead log run on another thread (see pref_writer.hpp and checkpointer.hpp).
//
// Keys are case-sensitive and kept byte for byte. Each key holds one kind of value: reading it as
// another kind yields the fallback (with a warning in the log, once per key and kind asked for),
// writing another kind replaces it.
//
// Everything here is called on one thread, the game's.
#include <filesystem>
#include <memory>
#include <optional>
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
  // it, then moved aside whole (with its own log files) as FILE.damaged-<UTC time> and a fresh store
  // is started in its place, with a warning in the log: the player keeps playing, and the old bytes
  // are kept for whoever wants to look at them; a folder in the way is moved aside the same way. A
  // good file that can be read but not written (a read-only folder, a full disk) opens for reading
  // only: the game plays with what it holds and nothing is saved (readOnlyBecause(), News). A file
  // that cannot be read at all is an error naming the file, and is left as it was.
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

  // Hands every change since the last commit to the writer thread; never waits for the disk. The
  // failure it returns is that of an earlier write (the writer's, reported at most once every few
  // seconds while it lasts): the changes of a failed write are kept and tried again with the next
  // ones. A write refused because of the file's content sets the file aside and writes everything
  // into a fresh one, with a warning in the log; nothing is lost.
  Result<void> commit();

  // Commits and waits until the writer has tried everything so far; returns how that went. For
  // tests and tools that look at the file: the game's frame never waits like this.
  Result<void> flush();

  // Commits, waits for the writer to write everything, stops it and the checkpoint thread and
  // empties the log into the database; returns the failure of that last write, if any, and the
  // same again at every later call. Values stay readable afterwards, but nothing more reaches the
  // disk.
  Result<void> close();

  // A damaged file moved aside: at open, where the game then starts with fresh preferences, or
  // while it played, by a write the file turned away, where everything the game held went into a
  // fresh file and nothing was lost.
  struct SetAside {
    std::filesystem::path file;  // its new name
    bool atOpen = false;
    bool operator==(const SetAside&) const = default;
  };
  // The files moved aside since the last call, oldest first: each is news the player should hear
  // of, once.
  std::vector<SetAside> takeSetAside();

  // Other news for the player, once each: the file could be read but not written here, so the game
  // plays on without saving (a read-only folder, a full disk at start); or a value the game could
  // not read was about to be overwritten, and a copy of the file as it was was kept first.
  enum class News { CannotSaveHere, UnreadableValueKept };
  std::vector<News> takeNews();
  // Why nothing is saved in this session, when the file could only be read.
  const std::optional<std::string>& readOnlyBecause() const;

  const std::filesystem::path& file() const;

 private:
  struct State;
  explicit PrefStore(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace engine
