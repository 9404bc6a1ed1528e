// The log's checkpoints in a browser. The page's SQLite keeps one connection to the file (the log's
// index lives in that connection's memory: a second connection could not share it), and the data
// folder is in memory until the page writes it back, so a checkpoint is a copy in memory of a few
// pages: it runs on the writer's own connection, in the log hook, as SQLite's automatic checkpoint
// would, and keeps the log, and with it what the page writes back, small. Closing the writer's
// connection folds the rest of the log into the database.
#include <sqlite3.h>

#include "platform/prefs/checkpointer.hpp"

namespace engine {

namespace {
std::chrono::steady_clock::time_point g_lastCheckpoint;
}  // namespace

Result<std::unique_ptr<Checkpointer>> Checkpointer::start(const std::filesystem::path&) {
  return std::unique_ptr<Checkpointer>(new Checkpointer(sqlite::Connection{}));
}

Checkpointer::Checkpointer(sqlite::Connection db) : db_(std::move(db)) {}

Checkpointer::~Checkpointer() = default;

void Checkpointer::noteCommit(sqlite3* writer, int walPages) {
  const auto now = std::chrono::steady_clock::now();
  const bool due = urgent_.exchange(false) || walPages >= kUrgentWalPages / 10 || now - g_lastCheckpoint >= kInterval;
  if (!due || !writer) return;
  g_lastCheckpoint = now;
  int logFrames = 0, copiedFrames = 0;
  const int rc = sqlite3_wal_checkpoint_v2(writer, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copiedFrames);
  if (rc == SQLITE_OK) {
    completePasses_.fetch_add(1, std::memory_order_release);
    return;
  }
  if ((rc & 0xff) == SQLITE_BUSY) return;
  if (!hasFailure_.load()) {
    failure_ = "checkpoint failed: " + sqlite::describeError(writer);
    hasFailure_.store(true);
  }
}

void Checkpointer::requestNow() {
  urgent_.store(true);
}

std::optional<std::string> Checkpointer::takeFailure() {
  if (!hasFailure_.load()) return std::nullopt;
  hasFailure_.store(false);
  return std::move(failure_);
}

void Checkpointer::abandon() {}

Result<void> Checkpointer::stop() {
  return {};
}

}  // namespace engine
