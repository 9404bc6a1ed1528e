#include "app/game_hooks.hpp"

#include "foundation/register_game.hpp"

namespace stickdrive {

void registerGame(engine::ComponentRegistry& registry) {
  registerGameComponents(registry);
}

}  // namespace stickdrive
