#include "menus/load_scene.hpp"

#include "platform/core/engine.hpp"
#include "platform/host/host_bridge.hpp"

void LoadScene::awake() {
  // Without a host bridge (a component tested alone) there is no one to tell.
  if (auto* host = engine().service<engine::HostBridge>()) host->reportScene(sceneName);
}
