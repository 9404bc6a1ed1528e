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

class TestGameServices : public engine::Component {
 public:
  void start() override;

 private:
  void AddButton();
  engine::Button& CreateButton(engine::GameObject& parent, const std::string& btnName);

  engine::Ref<engine::GridLayoutGroup> grid;
};
