/*
 * Owns the started coroutines and resumes each when its wait is over. start runs a body to its
 * first wait; resumeTimed and resumeEndOfFrame later pick the entries that are ready. All of them
 * go through runUntilWait, which notes the next wait. Stopping only marks an entry, and compact
 * erases it once no resume is in progress.
 */
#include "platform/core/routine_scheduler.hpp"

#include <exception>
#include <string>

#include "platform/core/log.hpp"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the game goes on.
  try {
    // Rethrows the exception in flight so the catch clauses can see its type. As nothing escapes
    // from here, the coroutine reaches its final suspend and done() becomes true.
    throw;
  } catch (const std::exception& e) {
    Log::line(std::string("routine ended by an error: ") + e.what());
  } catch (...) {
    Log::line("routine ended by an unknown error");
  }
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e->handle) e->handle.destroy();
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine, const FrameTime& now) {
  auto handle = routine.release();
  if (!handle) return 0;
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = &owner;
  entry->handle = handle;
  // The entry lives on the heap, so this reference survives entries_ reallocating when the body
  // starts another routine.
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  ++depth_;
  runUntilWait(e, now);
  --depth_;
  // Read before compact, which frees the entry if the routine has already ended.
  const RoutineId id = e.id;
  compact();
  return id;
}

void RoutineScheduler::runUntilWait(Entry& entry, const FrameTime& now) {
  auto handle = entry.handle;
  handle.promise().wait = WaitKind::None;
  entry.running = true;
  handle.resume();
  entry.running = false;
  if (entry.stopped || handle.done()) {
    end(entry);
    return;
  }
  entry.suspendedFrame = now.frameCount;
  const auto& p = handle.promise();
  // A wait of 1 second begun at game time 10 gives resumeAt 11.
  if (p.wait == WaitKind::GameSeconds) entry.resumeAt = now.time + p.waitSeconds;
  if (p.wait == WaitKind::RealSeconds) entry.resumeAt = now.unscaledTime + p.waitSeconds;
}

void RoutineScheduler::end(Entry& entry) {
  entry.stopped = true;
  entry.owner = nullptr;
  // Destroying a coroutine that is not suspended is undefined, so one that stops itself is only
  // marked here; runUntilWait calls end again after resume returns.
  if (entry.running || !entry.handle) return;  // destroyed once its body returns control
  entry.handle.destroy();
  entry.handle = {};
}

void RoutineScheduler::stop(RoutineId id) {
  for (auto& e : entries_)
    if (e->id == id && !e->stopped) end(*e);
  compact();
}

void RoutineScheduler::stopAllOwnedBy(const Component& owner) {
  for (auto& e : entries_)
    if (e->owner == &owner && !e->stopped) end(*e);
  compact();
}

bool RoutineScheduler::running(RoutineId id) const {
  for (auto& e : entries_)
    if (e->id == id) return !e->stopped;
  return false;
}

std::size_t RoutineScheduler::count() const {
  std::size_t n = 0;
  for (auto& e : entries_) n += e->stopped ? 0 : 1;
  return n;
}

template <class Pred>
void RoutineScheduler::resumeWhere(const FrameTime& now, Pred ready) {
  ++depth_;
  // Routines started while resuming are appended and get their turn from the next phase on.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    // stopped is tested first because ready reads the promise, and a stopped entry's coroutine may
    // already be destroyed.
    if (e.stopped || !ready(e)) continue;
    runUntilWait(e, now);
  }
  --depth_;
  compact();
}

void RoutineScheduler::resumeTimed(const FrameTime& now) {
  resumeWhere(now, [&](const Entry& e) {
    if (e.suspendedFrame >= now.frameCount) return false;  // never twice in the frame it waited in
    switch (e.handle.promise().wait) {
      case WaitKind::None:
      case WaitKind::NextFrame:
        return true;
      case WaitKind::GameSeconds:
        return now.time + kTimeEpsilon >= e.resumeAt;
      case WaitKind::RealSeconds:
        return now.unscaledTime + kTimeEpsilon >= e.resumeAt;
      case WaitKind::EndOfFrame:
        return false;
    }
    return false;
  });
}

void RoutineScheduler::resumeEndOfFrame(const FrameTime& now) {
  resumeWhere(now, [](const Entry& e) { return e.handle.promise().wait == WaitKind::EndOfFrame; });
}

void RoutineScheduler::compact() {
  // An outer resumeWhere is still indexing entries_, so erasing now would shift the entries under
  // it.
  if (depth_ > 0) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; });
}

}  // namespace engine
