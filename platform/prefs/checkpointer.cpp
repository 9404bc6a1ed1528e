#include "platform/prefs/checkpointer.hpp"

namespace engine {

namespace {
// Long enough to outwait a game commit (microseconds) and never met in practice.
constexpr int kBusyTimeoutMs = 2000;
}  // namespace

Result<std::unique_ptr<Checkpointer>> Checkpointer::start(const std::filesystem::path& file) {
  auto db = sqlite::openReadWrite(file);
  if (!db) return fail("cannot open the checkpoint connection: " + db.error());
  sqlite3_busy_timeout(db->get(), kBusyTimeoutMs);
  // Sync the log before copying it into the database, and the database before the log is reused.
  if (auto r = sqlite::exec(db->get(), "PRAGMA synchronous=NORMAL"); !r) {
    return fail("cannot set up the checkpoint connection: " + r.error());
  }
  // A connection that has not read the file yet does not know it is in WAL mode, and a checkpoint
  // on it silently does nothing.
  if (auto read = sqlite::queryInteger(db->get(), "SELECT count(*) FROM sqlite_schema"); !read) {
    return fail("the checkpoint connection cannot read the file: " + read.error());
  }
  auto mode = sqlite::queryText(db->get(), "PRAGMA journal_mode");
  if (!mode || *mode != "wal") return fail("the checkpoint connection does not see write-ahead logging");
  std::unique_ptr<Checkpointer> checkpointer(new Checkpointer(std::move(db).value()));
  checkpointer->thread_ = std::thread([raw = checkpointer.get()] { raw->run(); });
  return checkpointer;
}

Checkpointer::Checkpointer(sqlite::Connection db) : db_(std::move(db)) {}

Checkpointer::~Checkpointer() {
  (void)stop();
}

void Checkpointer::noteCommit(sqlite3*, int walPages) {
  committed_.store(true, std::memory_order_relaxed);
  if (walPages >= kUrgentWalPages && !urgent_.exchange(true)) {
    // Notifying without the mutex can miss a thread that is just about to wait; it then wakes at
    // the next interval, which is harmless, and the game thread never waits for the lock.
    wake_.notify_one();
  }
}

void Checkpointer::requestNow() {
  if (!urgent_.exchange(true)) wake_.notify_one();
}

void Checkpointer::run() {
  std::unique_lock lock(wakeMutex_);
  while (!stopping_) {
    wake_.wait_for(lock, kInterval, [this] { return stopping_ || urgent_.load(); });
    if (stopping_) break;
    bool urgent = urgent_.exchange(false);
    bool committed = committed_.exchange(false);
    if (!urgent && !committed) continue;
    lock.unlock();
    checkpoint(SQLITE_CHECKPOINT_PASSIVE);
    lock.lock();
    wake_.wait_for(lock, kMinimumGap, [this] { return stopping_; });
  }
}

void Checkpointer::checkpoint(int mode) {
  int logFrames = 0, copiedFrames = 0;
  int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, mode, &logFrames, &copiedFrames);
  if (rc == SQLITE_OK && copiedFrames == logFrames) completePasses_.fetch_add(1, std::memory_order_release);
  // Busy means another process's checkpoint is running or a reader holds old pages; the next
  // round catches up.
  if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY) return;
  std::lock_guard guard(failureMutex_);
  if (!hasFailure_.load()) {
    failure_ = "checkpoint failed: " + sqlite::describeError(db_.get());
    hasFailure_.store(true);
  }
}

std::optional<std::string> Checkpointer::takeFailure() {
  if (!hasFailure_.load(std::memory_order_acquire)) return std::nullopt;
  std::lock_guard guard(failureMutex_);
  hasFailure_.store(false);
  return std::move(failure_);
}

void Checkpointer::stopThread() {
  {
    std::lock_guard guard(wakeMutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void Checkpointer::abandon() {
  if (!thread_.joinable()) return;
  stopThread();
  sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  db_.reset();
}

Result<void> Checkpointer::stop() {
  if (!thread_.joinable()) return {};
  stopThread();
  int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  Result<void> result;
  // Busy here means another process still reads the file; the log stays and is replayed later.
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
    result = fail("final checkpoint failed: " + sqlite::describeError(db_.get()));
  db_.reset();
  return result;
}

}  // namespace engine
