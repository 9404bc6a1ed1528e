#include "targets/driver_head.hpp"

#include <string>

#include "foundation/run_ending.hpp"
#include "match/arena_fail_panel.hpp"
#include "match/panel_set.hpp"
#include "match/survival_match.hpp"
#include "platform/content/component_registry.hpp"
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

DriverParts driverOf(const engine::GameObject& vehicle) {
  if (auto* head = vehicle.getComponentInChildren<DriverHead>()) return {&head->blood, head->crySource.get()};
  if (auto* head = vehicle.getComponentInChildren<ArenaDriverHead>()) return {&head->blood, head->crySource.get()};
  return {};
}

void DriverHead::onTriggerEnter(engine::Component& other) {
  if (!IsFatal(other.gameObject())) return;
  // A head dies once: touches delivered in the same physics step as the fatal one, before its trigger
  // is off, change nothing.
  if (dead_) return;
  dead_ = true;
  ProcessStatics::driverDied = true;
  Die(*this, blood, headTrigger, crySource);
  if (ClaimsTheEnding(*this)) startDying();
}

void DriverHead::startDying() {
  startRoutine(dyingRoutine());
}

engine::Routine DriverHead::dyingRoutine() {
  co_await engine::WaitForSeconds{1.0};
  if (!isSurvivalVehicle) {
    ProcessStatics::driverDied = true;
    ArenaFailPanel::Show("headhuman");
    co_return;
  }
  SurvivalMatch* controller = SurvivalMatch::current();
  PanelSet* panels = PanelSet::findOrCreate();
  if (!controller || !panels) {
    engine::Log::line(std::string("headhuman: the driver died but there is no ") +
                      (controller ? "result panel set" : "GameControler") + " to show the fail panel");
    co_return;
  }
  const engine::Ref<SurvivalMatch> target(controller);
  engine::GameObject* panel = panels->configureFail(
      [target] {
        if (auto* c = target.get()) c->backToMenu();
      },
      [target] {
        if (auto* c = target.get()) c->retry();
      });
  controller->failPanel = engine::ObjectRef(panel);
  if (panel) panel->setActive(true);
}

void ArenaDriverHead::onTriggerEnter(engine::Component& other) {
  if (!IsFatal(other.gameObject())) return;
  if (dead_) return;
  dead_ = true;
  Die(*this, blood, headTrigger, crySource);
  if (ClaimsTheEnding(*this)) startDying();
}

void ArenaDriverHead::startDying() {
  startRoutine(dyingRoutine());
}

engine::Routine ArenaDriverHead::dyingRoutine() {
  co_await engine::WaitForSeconds{1.0};
  engine().setTimeScale(0);
  ArenaFailPanel::Show("headhuman1");
}

void DriverHead::bind(engine::TypeBuilder<DriverHead>& type) {
  type.name("headhuman")
      .field("blood", &DriverHead::blood)
      .field("cicleCheck", &DriverHead::headTrigger)
      .field("adPlay", &DriverHead::crySource)
      .field("isFree", &DriverHead::isSurvivalVehicle);
}

void ArenaDriverHead::bind(engine::TypeBuilder<ArenaDriverHead>& type) {
  type.name("headhuman1")
      .field("blood", &ArenaDriverHead::blood)
      .field("cicleCheck", &ArenaDriverHead::headTrigger)
      .field("adPlay", &ArenaDriverHead::crySource);
}
