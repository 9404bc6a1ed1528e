#include "game/register_game.hpp"

#include "editor/register_editor.hpp"
#include "foundation/register_foundation.hpp"
#include "match/register_match.hpp"
#include "menus/register_menus.hpp"
#include "services/register_services.hpp"
#include "targets/register_targets.hpp"
#include "vehicles/register_vehicles.hpp"

void registerGameComponents(engine::ComponentRegistry& registry) {
  registerFoundationComponents(registry);
  registerMatchComponents(registry);
  registerVehiclesComponents(registry);
  registerTargetsComponents(registry);
  registerMenusComponents(registry);
  registerServicesComponents(registry);
  registerEditorComponents(registry);
  // The match controllers and the screens' controllers run the scene they are in: a second copy would
  // run it again (a thousand of them make a frame take seconds).
  for (const char* single : {"GameControler", "GameControlerKiller", "Menucontroler", "ShopControler",
                             "ShopFreeControler", "LevelSelectControler", "SoundControler", "InitScripts"})
    registry.setOnePerScene(single);
}
