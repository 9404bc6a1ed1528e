#pragma once
// Lets a button call SceneLoader.load with a scene name: content handlers take no
// arguments, so the name the control passes is set here, beside the button.
#include <string>

#include "menus/scene_loader.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class SceneLoaderButton : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<SceneLoaderButton>& type);

  std::string level;
  engine::Ref<SceneLoader> loader;  // empty: the first SceneLoader of the loaded scenes

  void press();
};
