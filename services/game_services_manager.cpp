/*
 * Settles which holder the process keeps: the first to awake claims Instance and survives scene
 * loads, while a later one destroys its own object at once.
 */
#include "services/game_services_manager.hpp"

#include "platform/core/engine.hpp"
#include "services/test_game_services.hpp"

void GameServicesManager::awake() {
  if (Instance && Instance.get() != this) {
    engine().destroyImmediate(gameObject());
    return;
  }
  Instance = engine::Ref<GameServicesManager>(this);
  engine().keepAcrossLoads(gameObject());
}

void GameServicesManager::start() {
  if (ShowTestMenu && !gameObject().getComponent<TestGameServices>()) gameObject().addComponent<TestGameServices>();
}
