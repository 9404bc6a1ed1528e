#include "targets/headhuman.hpp"

#include <string>

#include "foundation/run_ending.hpp"
#include "match/arena_fail_panel.hpp"
#include "match/canvas_panel_single.hpp"
#include "match/game_controler.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace {

// The tags whose touch kills the driver, in the order they are tested.
bool IsFatal(const engine::GameObject& other) {
  for (const char* tag : {"car", "house", "container", "box", "bulk", "stone", "ground"})
    if (other.compareTag(tag)) return true;
  return false;
}

// The common part of a death: the cry, the trigger off, the blood (removed after 3 seconds).
void Die(engine::Component& head, const engine::TemplateRef& blood,
         const engine::Ref<engine::CircleCollider2D>& trigger, const engine::Ref<engine::AudioSource>& cry) {
  if (auto* source = cry.get()) source->play();
  if (auto* circle = trigger.get()) circle->setEnabled(false);
  if (blood.empty()) return;
  engine::GameObject& o = head.gameObject();
  auto made = head.engine().instantiate(blood.path, o.position().xy(), o.rotation());
  if (!made) {
    engine::Log::line("driver head on \"" + o.path() + "\": no blood effect: " + made.error());
    return;
  }
  head.engine().destroy(**made, 3.0f);
}

// The ending of a death: the run's one ending is claimed first, so a driver who dies after the run was
// already won (or a second head of the same vehicle) asks for no fail panel.
bool ClaimsTheEnding(const engine::Component& head) {
  RunEnding* ending = RunEnding::Of(head.gameObject());
  return !ending || ending->beginEnding();
}

}  // namespace

void headhuman::onTriggerEnter(engine::Component& other) {
  if (!IsFatal(other.gameObject())) return;
  // A head dies once: touches delivered in the same physics step as the fatal one, before its trigger
  // is off, change nothing.
  if (dead_) return;
  dead_ = true;
  isPlayerDie = true;
  Die(*this, blood, cicleCheck, adPlay);
  if (ClaimsTheEnding(*this)) WaitDie();
}

void headhuman::WaitDie() {
  startRoutine(waitDie());
}

engine::Routine headhuman::waitDie() {
  co_await engine::WaitForSeconds{1.0};
  if (!isFree) {
    isPlayerDie = true;
    ArenaFailPanel::Show("headhuman");
    co_return;
  }
  GameControler* controller = GameControler::Instance();
  CanvasPanelSingle* panels = CanvasPanelSingle::Instance();
  if (!controller || !panels) {
    engine::Log::line(std::string("headhuman: the driver died but there is no ") +
                      (controller ? "result panel set" : "GameControler") + " to show the fail panel");
    co_return;
  }
  const engine::Ref<GameControler> target(controller);
  engine::GameObject* panel = panels->SetGameFailPanelCallMethod(
      [target] {
        if (auto* c = target.get()) c->btnMenu();
      },
      [target] {
        if (auto* c = target.get()) c->btnTryGame();
      });
  controller->panelOver = engine::ObjectRef(panel);
  if (panel) panel->setActive(true);
}

void headhuman1::onTriggerEnter(engine::Component& other) {
  if (!IsFatal(other.gameObject())) return;
  if (dead_) return;
  dead_ = true;
  Die(*this, blood, cicleCheck, adPlay);
  if (ClaimsTheEnding(*this)) WaitDie();
}

void headhuman1::WaitDie() {
  startRoutine(waitDie());
}

engine::Routine headhuman1::waitDie() {
  co_await engine::WaitForSeconds{1.0};
  engine().setTimeScale(0);
  ArenaFailPanel::Show("headhuman1");
}
