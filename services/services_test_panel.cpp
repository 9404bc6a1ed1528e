#include "services/services_test_panel.hpp"

#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"

using namespace engine;

void ServicesTestPanel::start() {
  GameObject& canvasObject = engine().createObject("CanvasTest");
  // A root of its own, kept like the holder that built it: the panel is never rebuilt, so it must
  // not go with the first scene change.
  engine().keepAcrossLoads(canvasObject);
  canvasObject.addComponent<Canvas>();
  auto& scaler = canvasObject.addComponent<CanvasScaler>();
  scaler.scaleMode = ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {600, 800};

  GameObject& gridObject = engine().createObject("Grid", &canvasObject);
  auto& layout = gridObject.addComponent<GridLayoutGroup>();
  grid = Ref<GridLayoutGroup>(&layout);
  layout.childAlignment = TextAnchor::MiddleCenter;
  layout.cellSize = {500, 100};
  layout.spacing = {0, 10};
  auto& rect = gridObject.addComponent<RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.setOffsets({0, 0}, {0, 0});
  gridObject.setLocalScale({1, 1, 1});

  addButtons();

  // Clicks need an event system; a scene that has one keeps it as the only one.
  if (!EventSystem::current(engine())) canvasObject.addComponent<EventSystem>();
}

void ServicesTestPanel::addButtons() {
  for (const char* label : {"Show Banner", "Show Banner", "Show Full", "Show Video"})
    makeButton(grid->gameObject(), label).addListener([] {});
}

Button& ServicesTestPanel::makeButton(GameObject& parent, const std::string& btnName) {
  GameObject& buttonObject = engine().createObject(btnName, &parent);
  buttonObject.addComponent<UiImage>();
  Button& button = buttonObject.addComponent<Button>();

  GameObject& labelObject = engine().createObject("Text", &buttonObject);
  auto& label = labelObject.addComponent<Text>();
  label.text = btnName;
  label.color = Color::black();
  label.alignment = TextAnchor::MiddleCenter;
  // The engine draws every label in the game's one font, so only the size carries over.
  label.fontSize = 40;
  label.overflow = TextOverflow::Overflow;

  buttonObject.setLocalScale({1, 1, 1});
  return button;
}

void ServicesTestPanel::bind(engine::TypeBuilder<ServicesTestPanel>& type) {
  type.name("TestGameServices");
}
