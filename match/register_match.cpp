/*
 * Gathers the registrations of the match components into one call and makes the game mode
 * reachable by name. The mode has two routes, a property on a CanvasPanelSingle and a static entry
 * that goes through the shared instance, and both end in the same getter and setter. The two match
 * controllers register themselves through their own functions, called last.
 */
#include "match/register_match.hpp"

#include "foundation/game_mode.hpp"
#include "match/animator_pop_up_script.hpp"
#include "match/canvas_panel_single.hpp"
#include "match/init_scripts.hpp"
#include "match/register_game_controler.hpp"
#include "match/register_game_controler_killer.hpp"
#include "match/replay_badge.hpp"
#include "platform/core/statics.hpp"
#include "platform/fx/animator.hpp"

void registerMatchComponents(engine::ComponentRegistry& registry) {
  // A property and not a field, so that a write goes through setGameMode.
  registry.add<CanvasPanelSingle>("CanvasPanelSingle")
      .property<GameMode>(
          "GameMode", [](const CanvasPanelSingle& p) { return p.getGameMode(); },
          [](CanvasPanelSingle& p, GameMode mode) { p.setGameMode(mode); });
  // The mode of the one panel set; reading it never creates the panel set (None until there is one).
  // Writing it (a replay restoring the mode its run was played in) needs the panel set to exist.
  engine::Statics::add(
      "CanvasPanelSingle.GameMode",
      [] {
        const CanvasPanelSingle* panels = CanvasPanelSingle::instance.get();
        return engine::FieldCodec<GameMode>::write(panels ? panels->getGameMode() : GameMode::None);
      },
      [](const nlohmann::json& value) {
        CanvasPanelSingle* panels = CanvasPanelSingle::instance.get();
        GameMode mode = GameMode::None;
        // The type test comes first because get<std::string> throws on JSON that is not a string.
        // Such a value, or a name missing from the table, leaves the mode at None.
        for (auto& [each, name] : engine::EnumNames<GameMode>::values)
          if (value.is_string() && value.get<std::string>() == name) mode = each;
        if (panels) panels->setGameMode(mode);
        // Without a panel set, None still succeeds, since reading gives None in that state and a
        // saved None can be restored. A real mode returns false there.
        return panels != nullptr || mode == GameMode::None;
      });

  registry.add<InitScripts>("InitScripts");
  registry.add<ReplayBadge>("ReplayBadge").field("badge", &ReplayBadge::badge);

  registry.add<AnimatorPopUpScript>("AnimatorPopUpScript")
      .field("anim", &AnimatorPopUpScript::anim)
      .field("goMain", &AnimatorPopUpScript::goMain)
      .method("show", static_cast<void (AnimatorPopUpScript::*)()>(&AnimatorPopUpScript::show))
      .method("showII", &AnimatorPopUpScript::showII)
      .method("hide", &AnimatorPopUpScript::hide)
      .method("hideII", &AnimatorPopUpScript::hideII)
      .method("disableAnim", &AnimatorPopUpScript::disableAnim)
      .method("disablePanel", &AnimatorPopUpScript::disablePanel)
      .method("DESTROYGAMEOBJECT", &AnimatorPopUpScript::DESTROYGAMEOBJECT);

  registerGameControler(registry);
  registerGameControlerKiller(registry);
}
