/*
 * Finds the drawing camera by ending the walk over active objects at the first enabled one; null
 * when none is.
 */
#include "platform/render/camera.hpp"

#include "platform/core/engine.hpp"

namespace engine {

Camera* Camera::main(const Engine& engine) {
  Camera* found = nullptr;
  engine.forEachActiveObject([&](GameObject& object) {
    for (Camera* camera : object.getComponents<Camera>())
      if (camera->enabled()) {
        found = camera;
        return true;
      }
    return false;
  });
  return found;
}

}  // namespace engine
