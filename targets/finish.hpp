#pragma once
// Writes "游戏胜利" to the debug log when its object reaches the finish flag. The run itself is won by
// the vehicle's own contact handler.
#include "platform/core/component.hpp"

class finish : public engine::Component {
 public:
  void onTriggerEnter(engine::Component& other) override;
};
