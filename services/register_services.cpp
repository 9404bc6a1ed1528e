#include "services/register_services.hpp"

void registerServicesComponents(engine::ComponentRegistry& registry) { (void)registry; }
