#pragma once
// Plays a pop-up panel's show and hide animations through its animator, also while the game is
// paused or slowed: the animator runs on real time, and at a time scale of 0.5 or less the pop-up
// drives a disabled animator by hand. Scene content calls its operations (buttons, panels).
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class Animator;
class ComponentRegistry;
}  // namespace engine

class AnimatorPopUpScript : public engine::Component {
 public:
  // Shows this object and starts its animator from the entry state; the flag changes nothing.
  void show(bool isShowPanel);
  void show() { show(true); }
  void showII();
  // Hides this object first, then asks for the "hide" animation on the now hidden animator.
  void hide();
  void hideII();
  void PlayAimTrigger(const std::string& trigger);
  // Disables the animator at the end of this frame, when this object is active.
  void disableAnim();
  void disableAnimManual(bool state);
  void disablePanel();
  void DESTROYGAMEOBJECT();

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  friend void registerMatchComponents(engine::ComponentRegistry& registry);

  engine::Routine delayDisableAnim();
  // Enable, rebind, then set the trigger (the shared steps of showII, hideII and PlayAimTrigger).
  void replay(const std::string& trigger);

  engine::Ref<engine::Animator> anim;
  engine::ObjectRef goMain;

  // The enable that comes with creation leaves the animator disabled; later ones replay the pop-in.
  bool createdEnablePassed_ = false;
};
