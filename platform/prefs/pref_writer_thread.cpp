// The store's writer on a thread of its own (see pref_writer.hpp); what does not depend on the
// thread is in pref_writer.cpp.
#include <thread>

#include "platform/prefs/pref_writer.hpp"

namespace engine {

namespace {
// A lock held by someone else: the checkpoint thread holds SQLite's log locks for moments only
// (re-reading a log header that a commit was writing takes the write lock for a few
// instructions), so such a conflict is retried at once, without sleeping; another program's
// writer is waited for a little longer, with sleeps, and then given up on until the next try.
constexpr auto kSpinWhileBusy = std::chrono::microseconds(1000);
constexpr auto kWaitWhileBusy = std::chrono::milliseconds(200);
}  // namespace

void PrefWriter::startWriting() {
  thread_ = std::thread([this] { run(); });
}

PrefWriter::Report PrefWriter::exchange(std::optional<prefs::Batch> batch) {
  if (batch) outbox_.push_back(std::move(*batch));
  std::unique_lock lock(mutex_, std::try_to_lock);
  // The writer holds the lock for a moment only, but the system may stop it in that moment: the
  // frame does not wait for it then, and the batch goes with the next frame's.
  if (!lock.owns_lock()) return {};
  return handOver(lock);
}

PrefWriter::Report PrefWriter::handOver(std::unique_lock<std::mutex>& lock) {
  Report report;
  bool wake = false;
  if (!outbox_.empty()) {
    if (queue_.empty()) {
      std::swap(queue_, outbox_);
    } else {
      for (prefs::Batch& waiting : outbox_) queue_.push_back(std::move(waiting));
      outbox_.clear();
    }
    // Waking a thread is a system call that costs more than the rest of the frame's writes
    // together: only a writer that has stopped looking for work by itself is woken.
    wake = writerAsleep_;
    writerAsleep_ = false;
  }
  std::swap(report, report_);
  std::vector<prefs::Batch> spent = std::move(spent_);
  spent_.clear();
  lock.unlock();
  if (wake) wake_.notify_one();
  return report;
}

Result<void> PrefWriter::flush(Report& report) {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) return lastWrite_;
  const std::uint64_t ticket = ++flushWanted_;
  report = handOver(lock);
  wake_.notify_one();
  lock.lock();
  flushed_.wait(lock, [&] { return flushDone_ >= ticket; });
  // What the try had to say; a failure of it is the result itself.
  takeNews(report);
  report_ = {};
  return lastWrite_;
}

Result<void> PrefWriter::stop(Report& last) {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) return {};
  stopping_ = true;
  last = handOver(lock);
  wake_.notify_one();
  thread_.join();
  // The thread is gone: what it owned is this thread's now.
  Result<void> written = lastWrite_;
  closeFile();
  takeNews(last);
  report_ = {};
  return written;
}

void PrefWriter::run() {
  std::unique_lock lock(mutex_);
  auto lastBatch = std::chrono::steady_clock::now();
  for (;;) {
    auto asked = [&] { return stopping_ || flushWanted_ > flushDone_; };
    auto work = [&] { return asked() || !queue_.empty(); };
    if (holdUntil_) {
      // Waiting for a checkpoint to copy the whole log (see kHoldAtWalPages).
      wake_.wait_for(lock, kLookInterval, asked);
    } else if (!pending_.empty() || !db_) {
      // After a failed write: the batches that arrive meanwhile are folded into the next try.
      wake_.wait_until(lock, retryAt_, asked);
    } else if (std::chrono::steady_clock::now() - lastBatch < kDozeAfter) {
      // While the game writes, the writer looks for work by itself, a few times a frame.
      wake_.wait_for(lock, kLookInterval, work);
    } else {
      writerAsleep_ = true;
      wake_.wait(lock, [&] { return work() || !writerAsleep_; });
      writerAsleep_ = false;
    }
    if (!queue_.empty()) lastBatch = std::chrono::steady_clock::now();
    std::vector<prefs::Batch> taken = std::move(queue_);
    queue_.clear();
    const bool stopping = stopping_;
    const std::uint64_t ticket = flushWanted_;
    const bool flushAsked = flushWanted_ > flushDone_;
    lock.unlock();

    for (const prefs::Batch& batch : taken) take(batch);
    Result<void> written;
    const bool hold = !stopping && !flushAsked && holdingForCheckpoint(std::chrono::steady_clock::now());
    if ((!pending_.empty() || !db_) && !hold) written = writePending();
    std::optional<std::string> checkpointFailure = checkpointNews(std::chrono::steady_clock::now());

    lock.lock();
    if (checkpointFailure) report_.warnings.push_back(std::move(*checkpointFailure));
    // The batches go back to be freed where they were made: a thread freeing another's memory
    // takes that thread's allocator lock, and the game thread would wait for it in its next
    // allocation whenever the system stops the writer in that moment.
    if (spent_.empty()) spent_ = std::move(taken);
    lastWrite_ = std::move(written);
    flushDone_ = ticket;
    flushed_.notify_all();
    if (stopping) return;
  }
}

// Called on the writer thread only, without the lock; what it reports goes through report_ under
int PrefWriter::retryBriefly(void* self, int attempt) {
  auto& writer = *static_cast<PrefWriter*>(self);
  auto now = std::chrono::steady_clock::now();
  if (attempt == 0) writer.busySince_ = now;
  auto waited = now - writer.busySince_;
  if (waited >= kWaitWhileBusy) return 0;
  if (waited < kSpinWhileBusy) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 1;
}

}  // namespace engine
