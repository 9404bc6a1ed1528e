#include "services/scene_count_manager.hpp"

#include "platform/core/log.hpp"

bool SceneCountManager::IsFirstTimeLoadScene(const std::string& sceneName) const {
  auto it = sceneCountDic.find(sceneName);
  return it == sceneCountDic.end() || it->second == 1;
}

void SceneCountManager::InitInAwake() {
  sceneCountDic.clear();
  // The listener is never removed: the manager lives as long as the process. It holds a handle,
  // not the manager itself, so an explicitly destroyed manager is skipped instead of followed.
  engine::Ref<SceneCountManager> self(this);
  engine().addSceneLoadedListener([self](const std::string& name) {
    if (SceneCountManager* manager = self.get()) manager->OnSceneLoaded(name);
  });
}

void SceneCountManager::OnSceneLoaded(const std::string& sceneName) {
  engine::Log::debug("OnLevelWasLoaded: " + sceneName);
  ++sceneCountDic[sceneName];  // a new name starts at 0 and becomes 1
}
