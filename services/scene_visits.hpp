#pragma once
// Counts, for this run of the process, how many times each scene has been loaded, and answers
// whether a scene is on its first visit. In memory only: every process starts from nothing.
#include <map>
#include <string>

#include "foundation/process_singleton.hpp"
#include "foundation/script_order.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

// A second copy (the scene that holds it loaded again) removes its own object; the first lives on.
class SceneVisits : public ProcessSingleton<SceneVisits, SecondCopy::DestroyNewcomer> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<SceneVisits>& type);

  static inline const ScriptOrder scriptOrder{-200};

  // True for a scene not loaded yet in this process, or loaded exactly once: asked after a load,
  // whether this is the scene's first visit.
  bool isFirstVisit(const std::string& sceneName) const;
  // Loads of each scene name since set-up.
  const std::map<std::string, int>& counts() const { return loads; }

  void initOnce() override;

 private:
  void countLoad(const std::string& sceneName);

  std::map<std::string, int> loads;
};
