#pragma once
// Lets scene content switch whether touches over UI controls also count as touches for the
// on-screen controls.
#include "platform/core/component.hpp"

class UICompatibility : public engine::Component {
 public:
  void SetCompatibility(bool value);
  // Parameterless forms, for buttons bound in content.
  void SetCompatibilityOn() { SetCompatibility(true); }
  void SetCompatibilityOff() { SetCompatibility(false); }
};
