#pragma once
// Background checkpoints for the preference store's write-ahead log.
//
// SQLite's automatic checkpoint runs on the committing connection and fsyncs the database there,
// which stalls a frame for 10-15 ms. The game's connection therefore turns it off, and this thread,
// on a connection of its own, copies the log back into the database: about once a second while the
// game is committing, and at once when the log has grown past a threshold. The store's writer only
// raises flags here; it never takes a lock that the checkpoint holds while it works on the disk,
// so checkpoints never hold up the writes either.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/result.hpp"
#include "platform/prefs/sqlite_connection.hpp"

namespace engine {

class Checkpointer {
 public:
  // The log size, in pages, past which a checkpoint is requested at once.
  static constexpr int kUrgentWalPages = 1000;
  static constexpr std::chrono::milliseconds kInterval{1000};
  // Checkpoints back to back cannot restart a log that is written without pause, and each one
  // costs the disk (and through it the game thread) an fsync; so at most one in this time.
  static constexpr std::chrono::milliseconds kMinimumGap{100};

  // Opens a second connection to the (already WAL-mode) file and starts the thread.
  static Result<std::unique_ptr<Checkpointer>> start(const std::filesystem::path& file);
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Called by the writing thread after each commit, from inside SQLite's log hook, with the log's
  // size in pages. Never blocks. (The browser's form checkpoints on `writer` itself, in the hook.)
  void noteCommit(sqlite3* writer, int walPages);

  // Asks for a checkpoint as soon as the gap after the last one allows. Never blocks.
  void requestNow();
  // How many checkpoints have copied the whole log into the database so far.
  std::uint64_t completePasses() const { return completePasses_.load(std::memory_order_acquire); }

  // Stops the thread, runs a final checkpoint that empties the log and closes the connection.
  // Idempotent.
  Result<void> stop();

  // Stops the thread and closes the connection without touching the file again: for a damaged
  // file that is about to be moved aside with its log as it is.
  void abandon();

  // The first checkpoint failure since the last call, if any: the thread cannot log by itself
  // because the log is the game thread's.
  std::optional<std::string> takeFailure();

 private:
  explicit Checkpointer(sqlite::Connection db);
  void run();
  void stopThread();
  void checkpoint(int mode);

  sqlite::Connection db_;
  std::thread thread_;
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  bool stopping_ = false;  // guarded by wakeMutex_
  std::atomic<bool> committed_{false};
  std::atomic<bool> urgent_{false};
  std::atomic<std::uint64_t> completePasses_{0};

  std::atomic<bool> hasFailure_{false};
  std::mutex failureMutex_;  // held only to copy a message in or out
  std::string failure_;
};

}  // namespace engine
