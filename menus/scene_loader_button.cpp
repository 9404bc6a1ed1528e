/*
 * Passes the scene name set on the button to a SceneLoader when pressed.
 */
#include "menus/scene_loader_button.hpp"

#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

void SceneLoaderButton::press() {
  // The search runs on each press, so a button without a set loader finds one created later.
  SceneLoader* target = loader ? loader.get() : engine().findFirst<SceneLoader>();
  if (!target) {
    engine::Log::line("LoadExampleButton on \"" + gameObject().path() + "\": no LoadExamples to load \"" + level +
                      "\"");
    return;
  }
  target->load(level);
}

void SceneLoaderButton::bind(engine::TypeBuilder<SceneLoaderButton>& type) {
  type.name("LoadExampleButton")
      .field("level", &SceneLoaderButton::level)
      .field("loader", &SceneLoaderButton::loader)
      .method("btnLoadExample", &SceneLoaderButton::press)
      .check([](const SceneLoaderButton& b) -> engine::Result<void> {
        // Rejects an empty name when the content is checked, before a press could reach the loader
        // with nothing to load.
        if (b.level.empty()) return engine::fail("LoadExampleButton needs a non-empty \"level\" (the scene to load)");
        return {};
      });
}
