#pragma once
// A screen or a panel whose buttons the keyboard and a gamepad reach: the arrow keys or the D-pad
// move a visible focus between its buttons, Enter, Space or A press the focused one, and Escape or
// B press its cancelButton ("back" on a screen, "close" on a panel). The game says in content what
// back means on each screen by naming that button; a group without one ignores Escape and B.
//
// The front group takes the keys: of the active groups in the topmost canvas, the one drawn last
// (a panel shown over its screen). Buttons inside a nested group belong to that group only.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {

class Button;

class FocusGroup : public Component {
 public:
  Ref<Button> firstSelected;  // focused when the group first comes to the front; else the top left button
  Ref<Button> cancelButton;   // pressed by Escape or B
  // False where the screen gives the Escape key a role of its own; B still cancels.
  bool escapeCancels = true;

  FocusGroup() = default;
  ~FocusGroup() override;
  void onEnable() override;
  void onDisable() override;

  // The enabled groups on active objects of this engine, in the order they were enabled.
  static std::vector<FocusGroup*> enabledGroups(const Engine& engine);

  // The button that had the focus when the group was last in front.
  Ref<Button> remembered;
};

}  // namespace engine
