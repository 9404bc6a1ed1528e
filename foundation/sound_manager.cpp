/*
 * The instance that wakes first is kept across loads; a later one destroys its own object at once.
 */
#include "foundation/sound_manager.hpp"

#include "platform/core/engine.hpp"

void SoundManager::awake() {
  if (!Instance) {
    Instance = engine::Ref<SoundManager>(this);
    engine().keepAcrossLoads(gameObject());
  } else if (Instance.get() != this) {
    engine().destroyImmediate(gameObject());
  }
}
