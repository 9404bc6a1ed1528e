#pragma once
// A coin-pack button: passes its pack number to the process's coin-pack manager.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/button.hpp"

class ButtonGetCoinInApp : public engine::Component {
 public:
  engine::Ref<engine::Button> btnGetCoin;  // the button itself; not read
  int index = 0;

  // Bound to the button's click in content. Without a manager the press does nothing.
  void _OnClick();
};
