#pragma once
// "回放中" over the game while a recorded run plays back (watched again from the win panel, or a
// --replay), so a player never mistakes a replay for a run of their own. It only shows and hides its
// badge: nothing of the run reads it.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class ReplayBadge : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<ReplayBadge>& type);

  engine::ObjectRef badge;

  void lateUpdate() override;
};
