/*
 * Guards a component's state changes and routine starts, then forwards them to the engine reached
 * through its object.
 */
#include "platform/core/component.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace engine {

// Requires object_ to be set.
Engine& Component::engine() const {
  return object_->engine();
}

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_ || destroyed_) return;
  enabled_ = enabled;
  // On an object that is not live only the flag changes, and the engine is not told.
  if (object_ && object_->live()) engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return !destroyed_ && enabled_ && object_ && object_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) {
  // A routine cannot start on a component whose object is inactive or that is gone.
  if (destroyed_ || !object_ || !object_->activeInHierarchy()) return 0;
  return engine().routines().start(*this, std::move(routine), engine().time());
}

void Component::stopRoutine(RoutineId id) {
  engine().routines().stop(id);
}

void Component::stopAllRoutines() {
  engine().routines().stopAllOwnedBy(*this);
}

}  // namespace engine
