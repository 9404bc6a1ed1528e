#pragma once
// A coin-pack button: passes its pack number to the process's coin-pack manager.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/button.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class CoinPackButton : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<CoinPackButton>& type);

  engine::Ref<engine::Button> button;  // the button itself; not read
  int index = 0;

  // Bound to the button's click in content. Without a manager the press does nothing.
  void press();
};
