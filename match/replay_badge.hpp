#pragma once
// "回放中" over the game while a recorded run plays back (watched again from the win panel, or a
// --replay), so a player never mistakes a replay for a run of their own. It only shows and hides its
// badge: nothing of the run reads it.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ReplayBadge : public engine::Component {
 public:
  engine::ObjectRef badge;

  void lateUpdate() override;
};
