/*
 * Picks the fail panel's two callbacks by game mode, stores the panel in the controller and shows
 * it. The first is btnMenu in both modes; the second is btnRefrestGame in Bonus and btnTryGame in
 * Killer.
 */
#include "match/arena_fail_panel.hpp"

#include <string>

#include "match/canvas_panel_single.hpp"
#include "match/game_controler_killer.hpp"
#include "platform/core/log.hpp"

namespace ArenaFailPanel {

void Show(const char* who) {
  GameControlerKiller* controller = GameControlerKiller::Instance();
  if (!controller) {
    engine::Log::line(std::string(who) +
                      ": the driver died, but there is no GameControlerKiller to show the fail panel");
    return;
  }
  CanvasPanelSingle* panels = CanvasPanelSingle::Instance();
  // Without a panel holder the mode is None, so neither branch below uses the null pointer.
  const GameMode mode = panels ? panels->getGameMode() : GameMode::None;
  // The callbacks hold a Ref, so one that runs after the controller is destroyed does nothing.
  const engine::Ref<GameControlerKiller> target(controller);
  auto home = [target] {
    if (auto* c = target.get()) c->btnMenu();
  };
  if (mode == GameMode::Bonus) {
    controller->panelOver = engine::ObjectRef(panels->SetGameFailPanelCallMethod(home, [target] {
      if (auto* c = target.get()) c->btnRefrestGame();
    }));
  } else if (mode == GameMode::Killer) {
    controller->panelOver = engine::ObjectRef(panels->SetGameFailPanelCallMethod(home, [target] {
      if (auto* c = target.get()) c->btnTryGame();
    }));
  }
  // In other modes this shows whatever panelOver already held, if anything.
  if (engine::GameObject* panel = controller->panelOver.get()) panel->setActive(true);
}

}  // namespace ArenaFailPanel
