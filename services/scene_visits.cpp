#include "services/scene_visits.hpp"

#include "foundation/kept_instance.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "services/read_only_field.hpp"

bool SceneVisits::isFirstVisit(const std::string& sceneName) const {
  auto it = loads.find(sceneName);
  return it == loads.end() || it->second == 1;
}

using nlohmann::json;

void SceneVisits::initOnce() {
  loads.clear();
  // The listener is never removed: the manager lives as long as the process. It holds a handle,
  // not the manager itself, so an explicitly destroyed manager is skipped instead of followed.
  engine::Ref<SceneVisits> self(this);
  engine().addSceneLoadedListener([self](const std::string& name) {
    if (SceneVisits* manager = self.get()) manager->countLoad(name);
  });
}

void SceneVisits::countLoad(const std::string& sceneName) {
  engine::Log::debug("OnLevelWasLoaded: " + sceneName);
  ++loads[sceneName];  // a new name starts at 0 and becomes 1
}

void SceneVisits::bind(engine::TypeBuilder<SceneVisits>& type) {
  type.name("SceneCountManager")
      .property<ReadOnly<json>>(
          "sceneCountDic", [](const SceneVisits& m) { return ReadOnly<json>{json(m.counts())}; },
          notSettable<SceneVisits, json>());
  engine::Statics::add("SceneCountManager.Instance", [] { return keptInstancePath(instance()); });
}
