/*
 * Schedule moves the action into a coroutine that takes it by value, so it outlives the call; an
 * empty action is skipped.
 */
#include "foundation/task_util.hpp"

#include "platform/core/routine.hpp"

namespace {
engine::Routine DelayRoutine(float delay, std::function<void()> action) {
  co_await engine::WaitForSeconds{delay};
  if (action) action();
}
}  // namespace

void TaskUtil::Schedule(engine::Component& mon, std::function<void()> action, float delay) {
  mon.startRoutine(DelayRoutine(delay, std::move(action)));
}
