#pragma once
// Runs an action once after a wait in game time, as a routine owned by a component: it stands
// still while the time scale is 0 and never runs if the owner's object goes first.
#include <functional>

#include "platform/core/component.hpp"

class TaskUtil {
 public:
  static void Schedule(engine::Component& mon, std::function<void()> action, float delay);
};
