/*
 * One entry point that passes the same registry to each of six modules in turn, so a runtime
 * created with it can learn all their components.
 */
#include "game/register_game.hpp"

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
}
