#include "app/game_hooks.hpp"

namespace stickdrive {

void registerGame(engine::ComponentRegistry&) {}

}  // namespace stickdrive
