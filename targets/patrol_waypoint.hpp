#pragma once
// Stop settings of a patrol point of a level. Kept as level data; nothing in the game reads them.
#include "platform/core/component.hpp"

class PatrolWaypoint : public engine::Component {
 public:
  float StopProbability = 0.5f;
  float StopDuration = 3;
  float StopDurationVariation = 2;
};
