#include "targets/headhuman.hpp"

#include <string>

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

// The fail panel of killer and bonus runs, chosen by the panel set's mode.
void ShowArenaFailPanel(const char* who) {
  CanvasPanelSingle* panels = CanvasPanelSingle::Instance();
  const GameMode mode = panels ? panels->getGameMode() : GameMode::None;
  // The killer and bonus controller (GameControlerKiller) owns these panels' actions; until it is
  // part of the game a death in those modes opens no panel.
  const nlohmann::json modeName = engine::FieldCodec<GameMode>::write(mode);
  engine::Log::line(std::string(who) + ": the driver died in mode " +
                    (modeName.is_string() ? modeName.get<std::string>() : modeName.dump()) +
                    "; the killer and bonus fail panel needs GameControlerKiller, which this build does not have");
}

}  // namespace

void headhuman::onTriggerEnter(engine::Component& other) {
  if (!IsFatal(other.gameObject())) return;
  isPlayerDie = true;
  Die(*this, blood, cicleCheck, adPlay);
  WaitDie();
}

void headhuman::WaitDie() {
  startRoutine(waitDie());
}

engine::Routine headhuman::waitDie() {
  co_await engine::WaitForSeconds{1.0};
  if (!isFree) {
    isPlayerDie = true;
    ShowArenaFailPanel("headhuman");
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
  Die(*this, blood, cicleCheck, adPlay);
  WaitDie();
}

void headhuman1::WaitDie() {
  startRoutine(waitDie());
}

engine::Routine headhuman1::waitDie() {
  co_await engine::WaitForSeconds{1.0};
  engine().setTimeScale(0);
  ShowArenaFailPanel("headhuman1");
}
