/*
 * Logs a line each time a flag enters the object's trigger.
 */
#include "targets/finish.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

void finish::onTriggerEnter(engine::Component& other) {
  if (other.gameObject().compareTag("flag")) engine::Log::debug("游戏胜利");
}
