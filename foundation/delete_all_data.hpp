#pragma once
// Wipes the whole preference store when its scene starts, if the designer ticked wipeOnStart.
#include "platform/core/component.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class DeleteAllData : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<DeleteAllData>& type);

  bool wipeOnStart = false;
  void awake() override;
};
