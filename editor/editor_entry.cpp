/*
 * Registers two menu handlers by name, each of which requests a scene; the editor one first opens
 * a new survival draft if the workshop exists and is editing nothing, so an open draft is kept.
 */
#include "editor/editor_entry.hpp"

#include "editor/workshop.hpp"
#include "foundation/own_level_play.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"

namespace editor {

void EditorEntry::bind(engine::TypeBuilder<EditorEntry>& type) {
  type.name("EditorEntry")
      .method("btnEditor", &EditorEntry::btnEditor)
      .method("btnMyLevels", &EditorEntry::btnMyLevels);
}

void EditorEntry::btnEditor() {
  if (Workshop* w = Workshop::of(engine()); w && !w->editing()) w->openNew(levelgen::LevelMode::Survival);
  engine().loadScene(OwnLevelPlay::kEditorScene);
}

void EditorEntry::btnMyLevels() {
  engine().loadScene(OwnLevelPlay::kListScene);
}

}  // namespace editor
