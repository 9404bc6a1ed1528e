#pragma once
// The UI takes pointer input only in a scene that holds an event system, as in the engines the game
// was made for: without one, buttons ignore clicks and on-screen controls ignore touches. Code that
// builds UI at run time adds one only where none exists.
#include "platform/core/component.hpp"

namespace engine {

class Engine;
class GameObject;

class EventSystem : public Component {
 public:
  EventSystem() = default;
  ~EventSystem() override;

  // The enabled event system on an active object enabled first, or nullptr.
  static EventSystem* current(const Engine& engine);
  // The current one, or a new one added to `host` when there is none.
  static EventSystem& ensure(GameObject& host);

  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
