#pragma once
// Announces a scene to the host when it is created: the host receives "Load" + sceneName. The
// scene the engine shows does not change.
#include <string>

#include "platform/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class SceneReport : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<SceneReport>& type);

  std::string sceneName;

  void awake() override;
};
