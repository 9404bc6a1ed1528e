#pragma once
// Brings the shared result and pause panels up in a scene: finds the panel set (or copies it from
// its template) and initialises it, so that the scene's match code and menus can ask for panels.
#include "platform/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class PanelSetStartup : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<PanelSetStartup>& type);

  // Runs once the whole scene is live, so that a panel set placed anywhere in the scene is found
  // instead of copied a second time from the template.
  void start() override;
};
