/*
 * Logs the first contact with each flag and remembers that flag to ignore later ones.
 */
#include "targets/finish_log.hpp"

#include <algorithm>

#include "platform/content/component_registry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

void FinishLog::onTriggerEnter(engine::Component& other) {
  engine::GameObject& flag = other.gameObject();
  if (!flag.compareTag("flag")) return;
  // Refers to the flag's object, not the touching collider, so several colliders on one flag count
  // once.
  const engine::ObjectRef reached(flag);
  if (std::find(reachedFlags_.begin(), reachedFlags_.end(), reached) != reachedFlags_.end()) return;
  reachedFlags_.push_back(reached);
  engine::Log::debug("游戏胜利");
}

void FinishLog::bind(engine::TypeBuilder<FinishLog>& type) {
  type.name("finish");
}
