#pragma once
// Stop settings of a patrol point of a level. Kept as level data; nothing in the game reads them.
#include "platform/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class PatrolWaypoint : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<PatrolWaypoint>& type);

  float stopProbability = 0.5f;
  float stopDuration = 3;
  float stopDurationVariation = 2;
};
