#include "targets/register_targets.hpp"

void registerTargetsComponents(engine::ComponentRegistry& registry) { (void)registry; }
