#include "menus/register_menus.hpp"

void registerMenusComponents(engine::ComponentRegistry& registry) { (void)registry; }
