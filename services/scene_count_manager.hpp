#pragma once
// Counts, for this run of the process, how many times each scene has been loaded, and answers
// whether a scene is on its first visit. In memory only: every process starts from nothing.
#include <map>
#include <string>

#include "foundation/quelvo_singleton.hpp"
#include "foundation/script_order.hpp"

class SceneCountManager : public Quelvo::Patterns::Singleton<SceneCountManager> {
 public:
  static inline const ScriptOrder scriptOrder{-200};

  // True for a scene not loaded yet in this process, or loaded exactly once: asked after a load,
  // whether this is the scene's first visit.
  bool IsFirstTimeLoadScene(const std::string& sceneName) const;
  // Loads of each scene name since set-up.
  const std::map<std::string, int>& counts() const { return sceneCountDic; }

  void InitInAwake() override;

 private:
  void OnSceneLoaded(const std::string& sceneName);

  std::map<std::string, int> sceneCountDic;
};
