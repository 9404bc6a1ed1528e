#pragma once
// The keyboard and gamepad focus of the UI (see FocusGroup): which button of the front group is
// focused, whether the focus is shown, and what this frame's navigation keys do to it.
//
// The focus shows from the first navigation key on and hides again when a pointer is used, so a
// mouse or touch player never sees it. Arrows and the D-pad move it to the nearest button in that
// direction (it stays at the edge); Enter, Space and A press the focused button, showing the focus
// first when it was hidden; Escape and B press the front group's cancelButton and take the Escape
// press away from the rest of the frame, so that one key press does one thing.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/focus_group.hpp"

namespace engine {

class Canvas;
class Engine;
class Input;
class Renderer;
class UiLayout;
struct UiElement;

class UiFocus {
 public:
  using Layouts = std::vector<std::pair<Canvas*, UiLayout>>;

  enum class Direction { Up, Down, Left, Right };

  // Acts on this frame's navigation input; `clicked` is told after a press changed the UI.
  void update(Engine& engine, const Layouts& layouts, bool pointerUsed, const std::function<void()>& clicked);

  // The front group and its focused button this frame (either may be empty).
  FocusGroup* front() const { return front_.get(); }
  Button* focused() const { return focused_.get(); }
  bool visible() const { return visible_ && focused_.get() != nullptr; }

  // Draws the focus ring when the focused button is part of this layout.
  void draw(Renderer& renderer, const UiLayout& layout, double unscaledTime) const;

 private:
  struct Candidate {
    Button* button;
    Rect rect;
  };
  static FocusGroup* frontGroup(const Engine& engine, const Layouts& layouts, const UiLayout** layoutOut);
  static std::vector<Candidate> focusable(const FocusGroup& group, const UiLayout& layout);
  static Button* initialFocus(const FocusGroup& group, const std::vector<Candidate>& candidates);
  static Button* neighbour(const std::vector<Candidate>& candidates, const Rect& from, Direction direction);
  static bool pressable(const Button& button, const UiLayout& layout);

  Ref<FocusGroup> front_;
  Ref<Button> focused_;
  bool visible_ = false;
};

}  // namespace engine
