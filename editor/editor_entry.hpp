#pragma once
// The main menu's way into the editor: "编辑器" opens the level being edited (a new survival level the
// first time), "我的关卡" the list of the player's own levels.
#include "platform/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace editor {

class EditorEntry : public engine::Component {
 public:
  static void bind(engine::TypeBuilder<EditorEntry>& type);
  void btnEditor();
  void btnMyLevels();
};

}  // namespace editor
