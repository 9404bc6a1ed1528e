/*
 * Hands the menu component types to the content registry in a single call.
 */
#include "menus/register_menus.hpp"

#include "menus/coin_pack_button.hpp"
#include "menus/coin_packs.hpp"
#include "menus/garage.hpp"
#include "menus/level_select.hpp"
#include "menus/level_unlock_button.hpp"
#include "menus/main_menu.hpp"
#include "menus/map_record_labels.hpp"
#include "menus/practice_list.hpp"
#include "menus/scene_loader.hpp"
#include "menus/scene_loader_button.hpp"
#include "menus/scene_report.hpp"
#include "menus/vehicle_shop.hpp"

void registerMenusComponents(engine::ComponentRegistry& registry) {
  // A new menu component has to be added to this list, with its own static bind, before scene
  // files can use it by name.
  registry.bind<MainMenu, Garage, VehicleShop, LevelSelect, MapRecordLabels, LevelUnlockButton, SceneReport,
                SceneLoader, SceneLoaderButton, CoinPacks, CoinPackButton, PracticeList>();
}
