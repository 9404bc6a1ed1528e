#pragma once
// The preference store's writer thread: the game thread hands it each frame's changes and goes on
// with its frame; the writer commits them to the file, one transaction for whatever has queued up.
//
// What the two threads share is small and obvious: a queue of batches, the writer's report and a
// few counters, behind one mutex that is held only to move them in or out, never while SQLite
// works; the game thread only ever tries that mutex and, when the writer holds it, keeps the batch
// for the next frame. Everything else
// (the connection, the changes not yet written, the copy of the whole store used to rebuild a
// damaged file) belongs to the writer thread alone.
//
// A write that fails because of the file's content (damaged pages, a trigger or layout of some
// other program), or a file deleted or replaced under the game, moves the file aside as open does and
// writes everything the game holds into a fresh file, so nothing is lost. A write that fails for a
// passing reason (a full disk, an I/O error, a lock held by another program) keeps the changes and
// tries again a moment later with whatever has queued up since.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/result.hpp"
#include "platform/prefs/checkpointer.hpp"
#include "platform/prefs/pref_file.hpp"

namespace engine {

class PrefWriter {
 public:
  // A failed write is reported to the game at most this often while the failure lasts.
  static constexpr std::chrono::seconds kFailureReportGap{5};
  // How soon a write that failed for a passing reason is tried again.
  static constexpr std::chrono::milliseconds kRetryDelay{100};
  // While batches keep coming, the writer looks for the next one this often: a kill loses at most
  // what came in since (less than a frame at 60 frames a second), and the game thread never pays
  // for waking it. After kDozeAfter without a batch it sleeps until the next one wakes it.
  static constexpr std::chrono::milliseconds kLookInterval{2};
  static constexpr std::chrono::milliseconds kDozeAfter{250};
  // SQLite starts the log again from its beginning only at a write that finds it wholly copied
  // into the database; a game committing without pause (headless, far faster than real time)
  // never gives the checkpoints that moment, and the log grows by tens of megabytes a second.
  // Past this size the writer holds its next write until a checkpoint has copied everything,
  // for at most kHoldForCheckpoint; the frames meanwhile are folded into that write. At 60
  // frames a second the log never comes near it.
  static constexpr int kHoldAtWalPages = 4 * Checkpointer::kUrgentWalPages;
  static constexpr std::chrono::milliseconds kHoldForCheckpoint{250};

  // Takes over the opened file; `where` starts every message ("preference store FILE").
  static Result<std::unique_ptr<PrefWriter>> start(std::filesystem::path file, std::string where,
                                                   prefs::OpenedFile opened);
  ~PrefWriter();
  PrefWriter(const PrefWriter&) = delete;
  PrefWriter& operator=(const PrefWriter&) = delete;

  // What the writer has to tell the game thread, which owns the log.
  struct Report {
    std::vector<std::string> warnings;            // for the log, e.g. a damaged file moved aside
    std::optional<std::string> failure;           // a write that failed (its changes are kept)
    std::vector<std::filesystem::path> setAside;  // damaged files moved aside, for the player to be told
    // A copy of the file kept before a value the game could not read was written over.
    std::optional<std::filesystem::path> keptCopy;
  };

  // Game thread: queues the batch, when there is one, and takes the report. Never waits, neither
  // for the disk nor for the writer.
  Report exchange(std::optional<prefs::Batch> batch);

  // Hands over what is queued, waits until it has been tried (at once, even after a failure) and
  // returns how that try went. For tests and tools: the game's frame never calls it.
  Result<void> flush(Report& report);

  // Writes everything still queued, stops the writer and the checkpoints and empties the log into
  // the database; returns the failure of the last write (whose changes are then lost). A final
  // checkpoint that fails loses nothing (the log is read at the next start): it is one of the
  // warnings `last` gets, with whatever else the writer had still to say. Idempotent.
  Result<void> stop(Report& last);

 private:
  PrefWriter(std::filesystem::path file, std::string where);
  // Starts the writer thread (a browser's writer has none: it writes in exchange()).
  void startWriting();
  // Adds a batch to what is still to be written and to the whole store kept for a rebuild.
  void take(const prefs::Batch& batch);
  // A checkpoint failure for the game to be told, at most once in kFailureReportGap.
  std::optional<std::string> checkpointNews(std::chrono::steady_clock::time_point now);
  // Closes the file and the checkpoints; a final checkpoint that fails becomes a warning.
  void closeFile();
  // Moves the game thread's batches to the writer's queue and takes the report; unlocks.
  Report handOver(std::unique_lock<std::mutex>& lock);
  // Appends the writer's warnings and set-aside files (not its failure) to `into`; under the lock.
  void takeNews(Report& into);
  Result<void> attachFile(prefs::OpenedFile opened);
  Result<void> detachFile(bool keepLog);
  void run();
  // The browser's writer: writes what is pending now and tells the page its data changed.
  void write();
  Result<void> writePending();
  // Whether the next write waits for a checkpoint to catch up; starts and ends holds.
  bool holdingForCheckpoint(std::chrono::steady_clock::time_point now);
  Result<void> rebuild();
  // Whether the file's name still leads to the file the connection has open.
  bool stillTheSameFile() const;
  Result<void> passingFailure(const std::string& reason);
  static int retryBriefly(void* self, int attempt);
  static int onWalCommit(void* self, sqlite3*, const char*, int walPages);

  const std::filesystem::path file_;
  const std::string where_;
  std::thread thread_;

  // The game thread's own: batches not yet handed over.
  std::vector<prefs::Batch> outbox_;

  // Shared by the two threads, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;     // the writer waits here for work
  std::condition_variable flushed_;  // flush() waits here for the writer
  std::vector<prefs::Batch> queue_;
  std::vector<prefs::Batch> spent_;  // written batches, for the game thread to free
  Report report_;
  std::uint64_t flushWanted_ = 0, flushDone_ = 0;
  Result<void> lastWrite_;
  bool writerAsleep_ = false;  // waits for a wake-up rather than looking for work by itself
  bool stopping_ = false;

  // The writer thread's own (and the opening thread's before the writer starts).
  sqlite::Connection db_;
  prefs::FileWriter statements_;
  std::unique_ptr<Checkpointer> checkpointer_;
  prefs::PendingWrites pending_;                     // written to nothing yet
  prefs::PendingWrites whole_;                       // everything the game holds, to rebuild a damaged file from
  std::string damage_;                               // why the file is being rebuilt
  std::optional<std::filesystem::path> setAsideAs_;  // the damaged file, while no fresh one took its place
  struct FileIdentity {
    unsigned long long device = 0, inode = 0;
    bool operator==(const FileIdentity&) const = default;
  };
  FileIdentity identity_;  // of the file the connection has open
  bool freshFileUnproven_ = false;
  int walPages_ = 0;                      // the log's size after the last write
  int holdAtWalPages_ = kHoldAtWalPages;  // raised while another program keeps the log from starting again
  std::uint64_t holdForPass_ = 0;         // the complete checkpoint that ends a hold
  std::optional<std::chrono::steady_clock::time_point> holdUntil_;
  int failedWrites_ = 0;
  std::chrono::steady_clock::time_point retryAt_, lastFailureReport_, lastCheckpointReport_, busySince_;
};

}  // namespace engine
