#include "menus/scene_report.hpp"

#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/host/host_bridge.hpp"

void SceneReport::awake() {
  // Without a host bridge (a component tested alone) there is no one to tell.
  if (auto* host = engine().service<engine::HostBridge>()) host->reportScene(sceneName);
}

void SceneReport::bind(engine::TypeBuilder<SceneReport>& type) {
  type.name("LoadScene")
      .field("sceneName", &SceneReport::sceneName)
      .check([](const SceneReport& l) -> engine::Result<void> {
        if (l.sceneName.empty()) return engine::fail("LoadScene needs a non-empty \"sceneName\" to report to the host");
        return {};
      });
}
