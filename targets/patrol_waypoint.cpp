/*
 * Gives PatrolWaypoint its scene name and ties its three stop settings to capitalised field names,
 * with no handlers.
 */
#include "targets/patrol_waypoint.hpp"

#include "platform/content/component_registry.hpp"

void PatrolWaypoint::bind(engine::TypeBuilder<PatrolWaypoint>& type) {
  type.name("PatrolWaypoint")
      .field("StopProbability", &PatrolWaypoint::stopProbability)
      .field("StopDuration", &PatrolWaypoint::stopDuration)
      .field("StopDurationVariation", &PatrolWaypoint::stopDurationVariation);
}
