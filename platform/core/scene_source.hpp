#pragma once
// Where scenes and templates come from. The content loader implements this; the engine only asks for
// a scene or a template by name and gets the built, not yet live, objects.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.hpp"

namespace engine {

class Engine;
class GameObject;

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // Builds every root object of the scene. References inside the scene are linked; nothing is live.
  virtual Result<std::vector<std::shared_ptr<GameObject>>> buildScene(Engine& engine, const std::string& name) = 0;
  // Builds one copy of a template (its root keeps its own name).
  virtual Result<std::shared_ptr<GameObject>> buildTemplate(Engine& engine, const std::string& path) = 0;
  virtual bool sceneExists(const std::string& name) const = 0;
};

}  // namespace engine
