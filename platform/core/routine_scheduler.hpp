#pragma once
// Runs every live routine of the engine and ends those whose owner has gone.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/routine.hpp"
#include "platform/core/time.hpp"

namespace engine {

class Component;

using RoutineId = std::uint64_t;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Takes the routine, runs it up to its first wait, and keeps it if it has not finished.
  RoutineId start(Component& owner, Routine routine, const FrameTime& now);
  void stop(RoutineId id);
  void stopAllOwnedBy(const Component& owner);
  bool running(RoutineId id) const;
  std::size_t count() const;

  // The routine phase: resumes routines whose game-time or real-time wait is over, and those waiting
  // for the next frame.
  void resumeTimed(const FrameTime& now);
  // After rendering: resumes routines waiting for the end of this frame.
  void resumeEndOfFrame(const FrameTime& now);

 private:
  struct Entry {
    RoutineId id = 0;
    const Component* owner = nullptr;
    Routine::Handle handle;
    std::uint64_t suspendedFrame = 0;
    double resumeAt = 0;
    bool running = false;  // its body is executing now: a stop only marks it
    bool stopped = false;
  };
  void runUntilWait(Entry& entry, const FrameTime& now);
  void end(Entry& entry);
  void compact();
  template <class Pred>
  void resumeWhere(const FrameTime& now, Pred ready);

  // Entries are heap-held so that routines started or stopped while another runs never move them.
  std::vector<std::unique_ptr<Entry>> entries_;
  RoutineId nextId_ = 1;
  int depth_ = 0;  // >0 while resuming; removal waits for compact()
};

}  // namespace engine
