#pragma once
// Loads a scene by name for the control that calls it, replacing the current scene (objects kept
// across loads stay). A button reaches it through a SceneLoaderButton, which carries the name.
#include <string>

#include "platform/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class SceneLoader : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<SceneLoader>& type);

  void load(const std::string& level);
};
