#pragma once
// Lets scene content switch whether touches over UI controls also count as touches for the
// on-screen controls.
#include "platform/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class UICompatibility : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<UICompatibility>& type);

  void setTouchOverUi(bool value);
  // Parameterless forms, for buttons bound in content.
  void touchOverUiOn() { setTouchOverUi(true); }
  void touchOverUiOff() { setTouchOverUi(false); }
};
