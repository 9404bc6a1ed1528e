#include "menus/scene_loader.hpp"

#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

void SceneLoader::load(const std::string& level) {
  // An empty name would read as "no load requested" and vanish without a word.
  if (level.empty()) {
    engine::Log::line("LoadExample: no scene name given; the current scene stays");
    return;
  }
  // An unknown scene is reported by the engine, and the current one stays.
  engine().loadScene(level);
}

void SceneLoader::bind(engine::TypeBuilder<SceneLoader>& type) {
  type.name("LoadExamples");
}
