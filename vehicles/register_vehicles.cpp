/*
 * Registers both vehicle types with the given component registry in one call.
 */
#include "vehicles/register_vehicles.hpp"

#include "vehicles/arena_vehicle.hpp"
#include "vehicles/survival_vehicle.hpp"

void registerVehiclesComponents(engine::ComponentRegistry& registry) {
  registry.bind<SurvivalVehicle, ArenaVehicle>();
}
