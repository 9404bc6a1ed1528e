/*
 * Keeps a shared list of enabled event systems in the order they were enabled. Lookups take the
 * first one belonging to the given engine, and ensure adds a component only when that lookup finds
 * none.
 */
#include "platform/ui/event_system.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/engine.hpp"

namespace engine {

namespace {
// Enabled event systems on active objects, oldest first, of every engine alive on this thread.
std::vector<EventSystem*>& enabledEventSystems() {
  static std::vector<EventSystem*> systems;
  return systems;
}
void forget(EventSystem* e) {
  auto& list = enabledEventSystems();
  list.erase(std::remove(list.begin(), list.end(), e), list.end());
}
}  // namespace

EventSystem::~EventSystem() {
  // The list holds raw pointers, so none may outlive its object; forgetting one already removed
  // does nothing.
  forget(this);
}

void EventSystem::onEnable() {
  enabledEventSystems().push_back(this);
}

void EventSystem::onDisable() {
  forget(this);
}

EventSystem* EventSystem::current(const Engine& engine) {
  for (EventSystem* e : enabledEventSystems())
    if (&e->engine() == &engine && !e->destroyed()) return e;
  return nullptr;
}

EventSystem& EventSystem::ensure(GameObject& host) {
  if (EventSystem* existing = current(host.engine())) return *existing;
  return host.addComponent<EventSystem>();
}

}  // namespace engine
