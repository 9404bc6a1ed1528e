/*
 * Sets the lock marker once, at start, from the stored value under namePlayer: 1 hides it, and any
 * other value leaves it shown.
 */
#include "targets/state_character.hpp"

#include "foundation/player_prefs.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

void StateCharacter::start() {
  const bool bought = PlayerPrefs::GetInt(namePlayer) == 1;
  engine::GameObject* lock = gameObject().child(0);
  if (!lock) {
    engine::Log::line("StateCharacter on \"" + gameObject().path() +
                      "\": the model has no child to use as its lock marker");
    return;
  }
  lock->setActive(!bought);
}
