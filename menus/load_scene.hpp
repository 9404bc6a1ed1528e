#pragma once
// Announces a scene to the host when it is created: the host receives "Load" + sceneName. The
// scene the engine shows does not change.
#include <string>

#include "platform/core/component.hpp"

class LoadScene : public engine::Component {
 public:
  std::string sceneName;

  void awake() override;
};
