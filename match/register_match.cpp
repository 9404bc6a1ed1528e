#include "match/register_match.hpp"

void registerMatchComponents(engine::ComponentRegistry& registry) { (void)registry; }
