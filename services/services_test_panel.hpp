#pragma once
// A debugging overlay for the advert services, built in code when it starts: the canvas
// "CanvasTest" (600 × 800 reference layout) with a centred column of four large buttons. Their
// actions are empty; the panel only shows that the UI layer works. It stays for the whole process,
// like the services holder that adds it.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/grid_layout_group.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class ServicesTestPanel : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<ServicesTestPanel>& type);

  void start() override;

 private:
  void addButtons();
  engine::Button& makeButton(engine::GameObject& parent, const std::string& btnName);

  engine::Ref<engine::GridLayoutGroup> grid;
};
