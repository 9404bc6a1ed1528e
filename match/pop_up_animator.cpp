#include "match/pop_up_animator.hpp"

#include "foundation/null_safe_ui.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/fx/animator.hpp"

namespace {
// At or below this time scale the pop-up advances its animator by real time itself.
constexpr float kHandStepTimeScale = 0.5f;
}  // namespace

void PopUpAnimator::awake() {
  if (engine::Animator* a = animator.get()) {
    a->setEnabled(false);
    a->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  }
}

void PopUpAnimator::onEnable() {
  if (!createdEnablePassed_) {
    createdEnablePassed_ = true;
    return;
  }
  // Shown again, often by code that only activates the panel (the match controllers): our animator
  // keeps its last pose across a hide, so start the pop-in afresh as show does, on real time.
  if (engine::Animator* a = animator.get()) {
    a->setEnabled(true);
    a->rebind();
  }
}

void PopUpAnimator::update() {
  engine::Engine& e = engine();
  if (e.timeScale() > kHandStepTimeScale) return;
  engine::Animator* a = animator.get();
  if (!a) return;
  // An enabled animator on real time already advances by itself; a second step would play the
  // pop-up at double speed while paused.
  if (a->isActiveAndEnabled() && a->updateMode == engine::AnimatorUpdateMode::UnscaledTime) return;
  a->advance(e.time().unscaledDeltaTime);
}

void PopUpAnimator::show(bool isShowPanel) {
  (void)isShowPanel;
  gameObject().setActive(true);
  if (engine::Animator* a = animator.get()) {
    a->setEnabled(true);
    a->rebind();
  }
}

void PopUpAnimator::replay(const std::string& trigger) {
  if (engine::Animator* a = animator.get()) {
    a->setEnabled(true);
    a->rebind();
    a->setTrigger(trigger);
  }
}

void PopUpAnimator::replayShow() {
  replay("showII");
}

void PopUpAnimator::hide() {
  engine::Animator* a = animator.get();
  if (a) a->setEnabled(false);
  gameObject().setActive(false);
  if (a) {
    a->rebind();
    a->setTrigger("hide");
  }
}

void PopUpAnimator::replayHide() {
  replay("hideII");
}

void PopUpAnimator::playTrigger(const std::string& trigger) {
  replay(trigger);
}

void PopUpAnimator::disableAnimator() {
  if (gameObject().activeInHierarchy()) startRoutine(disableAnimatorAtFrameEnd());
}

engine::Routine PopUpAnimator::disableAnimatorAtFrameEnd() {
  co_await engine::WaitEndOfFrame{};
  if (engine::Animator* a = animator.get()) a->setEnabled(false);
}

void PopUpAnimator::setAnimatorManual(bool state) {
  if (engine::Animator* a = animator.get()) a->setEnabled(state);
}

void PopUpAnimator::disablePanel() {
  setShown(mainPanel, false);
}

void PopUpAnimator::destroyObject() {
  if (engine::GameObject* panel = mainPanel.get()) engine().destroy(*panel);
}

void PopUpAnimator::bind(engine::TypeBuilder<PopUpAnimator>& type) {
  type.name("AnimatorPopUpScript")
      .field("anim", &PopUpAnimator::animator)
      .field("goMain", &PopUpAnimator::mainPanel)
      .method("show", static_cast<void (PopUpAnimator::*)()>(&PopUpAnimator::show))
      .method("showII", &PopUpAnimator::replayShow)
      .method("hide", &PopUpAnimator::hide)
      .method("hideII", &PopUpAnimator::replayHide)
      .method("disableAnim", &PopUpAnimator::disableAnimator)
      .method("disablePanel", &PopUpAnimator::disablePanel)
      .method("DESTROYGAMEOBJECT", &PopUpAnimator::destroyObject);
}
