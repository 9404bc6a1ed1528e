#pragma once
// Runs a component's hook so that an error thrown by game code ends only that call: it is logged with
// the component and the hook, and the frame goes on (as a player expects of a game, not a crash).
#include <exception>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace engine {

void logHookError(const Component& component, const char* hook, const char* what);

template <class F>
void guardedCall(const Component& component, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    logHookError(component, hook, e.what());
  } catch (...) {
    logHookError(component, hook, "an unknown error");
  }
}

}  // namespace engine
