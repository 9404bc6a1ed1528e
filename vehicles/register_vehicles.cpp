#include "vehicles/register_vehicles.hpp"

void registerVehiclesComponents(engine::ComponentRegistry& registry) { (void)registry; }
