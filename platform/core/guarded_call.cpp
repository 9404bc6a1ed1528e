/*
 * Turns a failed hook into one warning line that names the component's type, its object's path and
 * the error.
 */
#include "platform/core/guarded_call.hpp"

namespace engine {

void logHookError(const Component& component, const char* hook, const char* what) {
  std::string who = component.typeName().empty() ? std::string("a component") : std::string(component.typeName());
  Log::line(who + " on \"" + component.gameObject().path() + "\" failed in " + hook + ": " + what);
}

}  // namespace engine
