#pragma once
// Lets a button call LoadExamples.LoadExample with a scene name: content handlers take no
// arguments, so the name the control passes is set here, beside the button.
#include <string>

#include "menus/load_examples.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class LoadExampleButton : public engine::Component {
 public:
  std::string level;
  engine::Ref<LoadExamples> loader;  // empty: the first LoadExamples of the loaded scenes

  void btnLoadExample();
};
