/*
 * Hands the given component registry on to the game's own component registration.
 */
#include "app/game_hooks.hpp"

#include "game/register_game.hpp"

namespace stickdrive {

void registerGame(engine::ComponentRegistry& registry) {
  registerGameComponents(registry);
}

}  // namespace stickdrive
