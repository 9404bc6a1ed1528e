/*
 * Opens the fail panel on the current match: the game mode picks the retry action, the panel set
 * wires the buttons, and the match keeps the panel it gets back.
 */
#include "match/arena_fail_panel.hpp"

#include <string>

#include "foundation/null_safe_ui.hpp"
#include "match/arena_match.hpp"
#include "match/panel_set.hpp"
#include "platform/core/log.hpp"

namespace ArenaFailPanel {

void Show(const char* who) {
  ArenaMatch* controller = ArenaMatch::current();
  if (!controller) {
    engine::Log::line(std::string(who) +
                      ": the driver died, but there is no GameControlerKiller to show the fail panel");
    return;
  }
  PanelSet* panels = PanelSet::findOrCreate();
  // A missing panel set reads as None, so the Bonus and Killer branches can use panels unchecked.
  const GameMode mode = panels ? panels->getGameMode() : GameMode::None;
  const engine::Ref<ArenaMatch> target(controller);
  // The panel set survives scene loads, so its buttons can outlive this match; checking the
  // reference makes a late press do nothing.
  auto home = [target] {
    if (auto* c = target.get()) c->backToMenu();
  };
  if (mode == GameMode::Bonus) {
    controller->failPanel = engine::ObjectRef(panels->configureFail(home, [target] {
      if (auto* c = target.get()) c->restart();
    }));
  } else if (mode == GameMode::Killer) {
    controller->failPanel = engine::ObjectRef(panels->configureFail(home, [target] {
      if (auto* c = target.get()) c->retry();
    }));
  }
  setShown(controller->failPanel, true);
}

}  // namespace ArenaFailPanel
