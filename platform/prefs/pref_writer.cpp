#include "platform/prefs/pref_writer.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

Result<std::unique_ptr<PrefWriter>> PrefWriter::start(std::filesystem::path file, std::string where,
                                                      prefs::OpenedFile opened) {
  std::unique_ptr<PrefWriter> writer(new PrefWriter(std::move(file), std::move(where)));
  writer->whole_.clearFirst = true;
  for (const auto& [key, value] : opened.entries) writer->whole_.values.emplace(key, value);
  if (auto r = writer->attachFile(std::move(opened)); !r) return fail(r.error());
  writer->startWriting();
  return writer;
}

PrefWriter::PrefWriter(std::filesystem::path file, std::string where)
    : file_(std::move(file)), where_(std::move(where)) {}

PrefWriter::~PrefWriter() {
  Report ignored;
  (void)stop(ignored);
}

Result<void> PrefWriter::attachFile(prefs::OpenedFile opened) {
  auto statements = prefs::FileWriter::prepare(opened.db.get());
  if (!statements) return fail(statements.error());
  auto checkpointer = Checkpointer::start(file_);
  if (!checkpointer) return fail(checkpointer.error());
  struct stat seen {};
  if (::stat(file_.c_str(), &seen) != 0) return fail(std::string("cannot be looked at: ") + std::strerror(errno));
  identity_ = {seen.st_dev, seen.st_ino};
  db_ = std::move(opened.db);
  statements_ = std::move(statements).value();
  checkpointer_ = std::move(checkpointer).value();
  sqlite3_busy_handler(db_.get(), &PrefWriter::retryBriefly, this);
  sqlite3_wal_hook(db_.get(), &PrefWriter::onWalCommit, this);
  return {};
}

// The game's connection goes first, so that the last one to close, which checkpoints on its way
// out, is the checkpointer's with its syncs. A damaged file keeps its log as it is instead.
Result<void> PrefWriter::detachFile(bool keepLog) {
  statements_.reset();
  if (keepLog && db_) sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  db_.reset();
  Result<void> result;
  if (checkpointer_) {
    if (keepLog) {
      checkpointer_->abandon();
    } else {
      result = checkpointer_->stop();
    }
    if (auto failure = checkpointer_->takeFailure(); failure && result) result = fail(*failure);
  }
  checkpointer_.reset();
  return result;
}

// the lock.
Result<void> PrefWriter::writePending() {
  if (!db_) return rebuild();
  if (!stillTheSameFile()) {
    // SQLite writes on into the old file's log without a word: everything from here on would be
    // lost with it, and its log could even be paired with a new file of the same name.
    damage_ = "was deleted or replaced by another file while the game ran";
    return rebuild();
  }
  if (pending_.keepCopyFirst) {
    // Before anything goes over a value the game could not read: the file as it is now, once.
    auto kept = prefs::keepCopy(db_.get(), file_);
    if (!kept) return passingFailure(kept.error() + " before writing over a value the game could not read");
    pending_.keepCopyFirst = false;
    std::lock_guard guard(mutex_);
    report_.keptCopy = *kept;
    report_.warnings.push_back(where_ +
                               ": a value the game could not read is written over; the file as it was is "
                               "kept as " +
                               kept->string());
  }
  int resultCode = SQLITE_OK;
  auto written = statements_.write(pending_, resultCode);
  if (written) {
    pending_.clear();
    freshFileUnproven_ = false;
    if (failedWrites_ > 0) {
      std::lock_guard guard(mutex_);
      report_.warnings.push_back(where_ + ": written again after " + std::to_string(failedWrites_) +
                                 (failedWrites_ == 1 ? " failed try" : " failed tries") + "; nothing was lost");
    }
    failedWrites_ = 0;
    return {};
  }
  // A fresh file that fails at once is not damaged by someone else: rebuilding it again would only
  // pile up set-aside copies.
  if (prefs::failedOnContent(resultCode) && !freshFileUnproven_) {
    damage_ = "rejected a write because of what it holds (" + written.error() + ")";
    return rebuild();
  }
  return passingFailure("cannot write its changes (" + written.error() + ")");
}

bool PrefWriter::holdingForCheckpoint(std::chrono::steady_clock::time_point now) {
  if (!checkpointer_) return false;
  if (!holdUntil_) {
    if (walPages_ < holdAtWalPages_) return false;
    holdForPass_ = checkpointer_->completePasses() + 1;
    holdUntil_ = now + kHoldForCheckpoint;
    checkpointer_->requestNow();
    return true;
  }
  if (checkpointer_->completePasses() >= holdForPass_) {
    // The next write starts the log again; a pass that began before the hold and missed the
    // last frames shows in the log's size after it, and the writer holds once more.
    holdUntil_.reset();
    walPages_ = 0;
    holdAtWalPages_ = kHoldAtWalPages;
    return false;
  }
  if (now < *holdUntil_) return true;
  // Something else keeps the log from being copied (another program reading the file): write on,
  // and hold again only once the log has doubled.
  holdUntil_.reset();
  holdAtWalPages_ = 2 * std::max(walPages_, holdAtWalPages_);
  return false;
}

// Moves the damaged file aside and writes everything the game holds into a fresh one.
Result<void> PrefWriter::rebuild() {
  if (db_) (void)detachFile(true);  // a checkpoint failure of a damaged file tells nothing new
  if (!setAsideAs_) {
    const bool whole = std::filesystem::exists(file_);
    auto moved = prefs::setAside(file_);
    if (!moved) return passingFailure(damage_ + " and " + moved.error());
    setAsideAs_ = *moved;
    std::lock_guard guard(mutex_);
    report_.setAside.push_back(*moved);
    report_.warnings.push_back(where_ + " " + damage_ + "; " + (whole ? "it was" : "its log files were") +
                               " moved aside as " + moved->string() +
                               " and the game's preferences are written to a fresh file");
  } else {
    // A fresh file of an earlier try that could not be finished: it holds nothing the game does not.
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", ""}) std::filesystem::remove(file_.string() + suffix, ec);
  }
  bool damaged = false;
  auto fresh = prefs::openFile(file_, damaged);
  if (!fresh)
    return passingFailure("was moved aside as " + setAsideAs_->string() + ", but the new file " + fresh.error());
  if (auto r = attachFile(std::move(fresh).value()); !r) {
    (void)detachFile(true);
    return passingFailure("was moved aside as " + setAsideAs_->string() + ", but the new file " + r.error());
  }
  setAsideAs_.reset();
  freshFileUnproven_ = true;
  pending_ = whole_;
  return writePending();
}

void PrefWriter::take(const prefs::Batch& batch) {
  whole_.add(batch);             // always starts from an empty file, so a wipe simply empties it
  whole_.keepCopyFirst = false;  // a rebuilt file holds only what the game could read
  pending_.add(batch);
}

std::optional<std::string> PrefWriter::checkpointNews(std::chrono::steady_clock::time_point now) {
  std::optional<std::string> failure = checkpointer_ ? checkpointer_->takeFailure() : std::nullopt;
  if (!failure || now - lastCheckpointReport_ < kFailureReportGap) return std::nullopt;
  lastCheckpointReport_ = now;
  return where_ + ": " + *failure;
}

// Everything written is in the log whether or not the last checkpoint copied it into the file:
// SQLite reads the log at the next start. So a checkpoint that fails here (a full disk) is said,
// but loses nothing.
void PrefWriter::closeFile() {
  if (auto checkpointed = detachFile(false); !checkpointed)
    report_.warnings.push_back(where_ + ": " + checkpointed.error() +
                               "; the log stays beside the file and is read at the next start");
}

void PrefWriter::takeNews(Report& into) {
  for (std::string& warning : report_.warnings) into.warnings.push_back(std::move(warning));
  for (std::filesystem::path& file : report_.setAside) into.setAside.push_back(std::move(file));
  if (report_.keptCopy) into.keptCopy = std::move(report_.keptCopy);
}

bool PrefWriter::stillTheSameFile() const {
  struct stat seen {};
  return ::stat(file_.c_str(), &seen) == 0 && FileIdentity{seen.st_dev, seen.st_ino} == identity_;
}

Result<void> PrefWriter::passingFailure(const std::string& reason) {
  ++failedWrites_;
  auto now = std::chrono::steady_clock::now();
  retryAt_ = now + kRetryDelay;
  std::string message = where_ + ": " + reason + "; the changes are kept and tried again";
  if (failedWrites_ == 1 || now - lastFailureReport_ >= kFailureReportGap) {
    lastFailureReport_ = now;
    std::lock_guard guard(mutex_);
    if (!report_.failure) report_.failure = message;
  }
  return fail(message);
}

int PrefWriter::onWalCommit(void* self, sqlite3*, const char*, int walPages) {
  auto& writer = *static_cast<PrefWriter*>(self);
  writer.walPages_ = walPages;
  writer.checkpointer_->noteCommit(writer.db_.get(), walPages);
  return SQLITE_OK;
}

}  // namespace engine
