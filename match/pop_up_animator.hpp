#pragma once
// Plays a pop-up panel's show and hide animations through its animator, also while the game is
// paused or slowed: the animator runs on real time, and at a time scale of 0.5 or less the pop-up
// drives a disabled animator by hand. Scene content calls its operations (buttons, panels).
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace engine {
class Animator;
class ComponentRegistry;
}  // namespace engine

class PopUpAnimator : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<PopUpAnimator>& type);

  // Shows this object and starts its animator from the entry state; the flag changes nothing.
  void show(bool isShowPanel);
  void show() { show(true); }
  void replayShow();
  // Hides this object first, then asks for the "hide" animation on the now hidden animator.
  void hide();
  void replayHide();
  void playTrigger(const std::string& trigger);
  // Disables the animator at the end of this frame, when this object is active.
  void disableAnimator();
  void setAnimatorManual(bool state);
  void disablePanel();
  void destroyObject();

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  engine::Routine disableAnimatorAtFrameEnd();
  // Enable, rebind, then set the trigger (the shared steps of replayShow, replayHide and playTrigger).
  void replay(const std::string& trigger);

  engine::Ref<engine::Animator> animator;
  engine::ObjectRef mainPanel;

  // The enable that comes with creation leaves the animator disabled; later ones replay the pop-in.
  bool createdEnablePassed_ = false;
};
