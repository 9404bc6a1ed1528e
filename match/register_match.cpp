#include "match/register_match.hpp"

#include "foundation/game_mode.hpp"
#include "match/animator_pop_up_script.hpp"
#include "match/canvas_panel_single.hpp"
#include "match/init_scripts.hpp"
#include "match/register_game_controler.hpp"
#include "match/register_game_controler_killer.hpp"
#include "platform/core/statics.hpp"
#include "platform/fx/animator.hpp"

void registerMatchComponents(engine::ComponentRegistry& registry) {
  registry.add<CanvasPanelSingle>("CanvasPanelSingle")
      .property<GameMode>(
          "GameMode", [](const CanvasPanelSingle& p) { return p.getGameMode(); },
          [](CanvasPanelSingle& p, GameMode mode) { p.setGameMode(mode); });
  // The mode of the one panel set; reading it never creates the panel set (None until there is one).
  engine::Statics::add("CanvasPanelSingle.GameMode", [] {
    const CanvasPanelSingle* panels = CanvasPanelSingle::instance.get();
    return engine::FieldCodec<GameMode>::write(panels ? panels->getGameMode() : GameMode::None);
  });

  registry.add<InitScripts>("InitScripts");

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
