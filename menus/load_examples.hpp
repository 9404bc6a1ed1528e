#pragma once
// Loads a scene by name for the control that calls it, replacing the current scene (objects kept
// across loads stay). A button reaches it through a LoadExampleButton, which carries the name.
#include <string>

#include "platform/core/component.hpp"

class LoadExamples : public engine::Component {
 public:
  void LoadExample(const std::string& level);
};
