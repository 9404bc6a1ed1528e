/*
 * After the frame's updates, compares the badge's own active flag with whether a replay is playing
 * and switches it only on a difference; with no replay system it is hidden.
 */
#include "match/replay_badge.hpp"

#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/replay/replay_system.hpp"

void ReplayBadge::lateUpdate() {
  engine::GameObject* shown = badge.get();
  if (!shown) return;
  const auto* replays = engine::replay::ReplaySystem::of(engine());
  const bool playing = replays && replays->playing();
  if (shown->activeSelf() != playing) shown->setActive(playing);
}

void ReplayBadge::bind(engine::TypeBuilder<ReplayBadge>& type) {
  type.name("ReplayBadge").field("badge", &ReplayBadge::badge);
}
