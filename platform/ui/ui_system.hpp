#pragma once
// Turns pointer input into UI actions every frame, once the components made live since the last frame
// have started and before the per-frame steps of game code:
//  - a press and a release over the same interactable button is a click on it (the topmost button
//    under the pointer takes it; a release elsewhere clicks nothing), with the pressed look while
//    the pointer holds it over it;
//  - on-screen controls report which named controls a pointer holds this frame;
//  - a ClickEvent from the automation driver clicks the button at its path as a real click would;
//  - the keyboard and gamepad focus moves and presses buttons of the front focus group (UiFocus).
// Pointer positions are window pixels. Everything runs in unscaled time, so buttons work while the
// game is paused (time scale 0). Nothing happens without an EventSystem in the scene.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine_system.hpp"
#include "platform/core/input.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/ui_focus.hpp"
#include "platform/ui/ui_layout.hpp"

namespace engine {

class Button;
class Canvas;
class OnScreenControl;

class UiSystem : public EngineSystem {
 public:
  void deliverInput(Engine& engine) override;
  void sceneUnloading(Engine& engine) override;

  // The window size pointers and layouts refer to: the size set here, else the render system's
  // output, else 1280 × 720.
  void setScreenSize(std::optional<Vec2> size) { screenOverride_ = size; }
  Vec2 screenSize(const Engine& engine) const;

  // Whether on-screen controls are held through other UI lying over them (see OnScreenControl).
  void setUiCompatibility(bool compatible) { uiCompatibility_ = compatible; }
  bool uiCompatibility() const { return uiCompatibility_; }

  // The named controls held this frame.
  const std::set<std::string>& heldControls() const { return held_; }

  // What a pointer at this window point would press: the object that takes it (a button's or a
  // control's, else the topmost element with a graphic that catches the pointer), or nullptr.
  GameObject* objectAt(Engine& engine, Vec2 point);

  const UiFocus& focus() const { return focus_; }

 private:
  struct Hit {
    const UiElement* element = nullptr;  // the graphic hit
    GameObject* handler = nullptr;       // the object of the button or control it belongs to
    Button* button = nullptr;
    OnScreenControl* control = nullptr;
    bool interactable = true;  // the handler's canvas groups allow interaction
  };
  struct Press {
    Ref<Button> button;
  };

  void layoutCanvases(Engine& engine);
  std::vector<Hit> hitsAt(Vec2 point) const;
  Hit handlerOf(const UiElement& element, const UiLayout& layout) const;
  void handlePointer(Engine& engine, const PointerEvent& event);
  void handleClick(Engine& engine, const ClickEvent& click);
  void updatePressedLooks(Engine& engine);
  void updateControls(Engine& engine, const std::vector<Vec2>& taps);
  void releaseAll();

  std::optional<Vec2> screenOverride_;
  bool uiCompatibility_ = false;
  std::set<std::string> held_;
  std::vector<Ref<OnScreenControl>> heldControls_;
  std::map<std::int64_t, Press> presses_;
  std::vector<Ref<Button>> pressedLooks_;
  // This frame's layouts of the root canvases, topmost first; rebuilt after anything a click runs.
  std::vector<std::pair<Canvas*, UiLayout>> layouts_;
  bool layoutsValid_ = false;
  UiFocus focus_;
};

}  // namespace engine
