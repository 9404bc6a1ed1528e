/*
 * Registers the editor's three component types with the given registry in one bind call.
 */
#include "editor/register_editor.hpp"

#include "editor/editor_entry.hpp"
#include "editor/editor_screen.hpp"
#include "editor/my_levels_screen.hpp"

void registerEditorComponents(engine::ComponentRegistry& registry) {
  registry.bind<editor::EditorScreen, editor::MyLevelsScreen, editor::EditorEntry>();
}
