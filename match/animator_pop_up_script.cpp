#include "match/animator_pop_up_script.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/fx/animator.hpp"

namespace {
// At or below this time scale the pop-up advances its animator by real time itself.
constexpr float kHandStepTimeScale = 0.5f;
}  // namespace

void AnimatorPopUpScript::awake() {
  if (engine::Animator* a = anim.get()) {
    a->setEnabled(false);
    a->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  }
}

void AnimatorPopUpScript::onEnable() {
  if (!createdEnablePassed_) {
    createdEnablePassed_ = true;
    return;
  }
  // Shown again, often by code that only activates the panel (the match controllers): our animator
  // keeps its last pose across a hide, so start the pop-in afresh as show does, on real time.
  if (engine::Animator* a = anim.get()) {
    a->setEnabled(true);
    a->rebind();
  }
}

void AnimatorPopUpScript::update() {
  engine::Engine& e = engine();
  if (e.timeScale() > kHandStepTimeScale) return;
  engine::Animator* a = anim.get();
  if (!a) return;
  // An enabled animator on real time already advances by itself; a second step would play the
  // pop-up at double speed while paused.
  if (a->isActiveAndEnabled() && a->updateMode == engine::AnimatorUpdateMode::UnscaledTime) return;
  a->update(e.time().unscaledDeltaTime);
}

void AnimatorPopUpScript::show(bool isShowPanel) {
  (void)isShowPanel;
  gameObject().setActive(true);
  if (engine::Animator* a = anim.get()) {
    a->setEnabled(true);
    a->rebind();
  }
}

void AnimatorPopUpScript::replay(const std::string& trigger) {
  if (engine::Animator* a = anim.get()) {
    a->setEnabled(true);
    a->rebind();
    a->setTrigger(trigger);
  }
}

void AnimatorPopUpScript::showII() {
  replay("showII");
}

void AnimatorPopUpScript::hide() {
  engine::Animator* a = anim.get();
  if (a) a->setEnabled(false);
  gameObject().setActive(false);
  if (a) {
    a->rebind();
    a->setTrigger("hide");
  }
}

void AnimatorPopUpScript::hideII() {
  replay("hideII");
}

void AnimatorPopUpScript::PlayAimTrigger(const std::string& trigger) {
  replay(trigger);
}

void AnimatorPopUpScript::disableAnim() {
  if (gameObject().activeInHierarchy()) startRoutine(delayDisableAnim());
}

engine::Routine AnimatorPopUpScript::delayDisableAnim() {
  co_await engine::WaitEndOfFrame{};
  if (engine::Animator* a = anim.get()) a->setEnabled(false);
}

void AnimatorPopUpScript::disableAnimManual(bool state) {
  if (engine::Animator* a = anim.get()) a->setEnabled(state);
}

void AnimatorPopUpScript::disablePanel() {
  if (engine::GameObject* panel = goMain.get()) panel->setActive(false);
}

void AnimatorPopUpScript::DESTROYGAMEOBJECT() {
  if (engine::GameObject* panel = goMain.get()) engine().destroy(*panel);
}
