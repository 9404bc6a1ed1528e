/*
 * Creates the editor's interface elements as child objects with their components already set up.
 * Everything starts from box(), which makes and places the object; panel(), button() and label()
 * add their components to it. A button's caption is a label in a child of its own, which
 * setCaption() later looks up by name.
 */
#include "editor/ui_kit.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"

namespace editor::ui {

using engine::GameObject;

GameObject& box(engine::Engine& engine, GameObject& parent, const std::string& name, engine::Vec2 anchor,
                engine::Vec2 position, engine::Vec2 size) {
  GameObject& o = engine.createObject(name, &parent);
  o.addComponent<engine::RectTransform>().place(anchor, position, size);
  return o;
}

GameObject& panel(engine::Engine& engine, GameObject& parent, const std::string& name, engine::Vec2 anchor,
                  engine::Vec2 position, engine::Vec2 size, engine::Color color) {
  GameObject& o = box(engine, parent, name, anchor, position, size);
  auto& image = o.addComponent<engine::UiImage>();
  image.color = color;
  image.shape = engine::ImageShape::RoundedRect;
  image.cornerRadius = 18;
  return o;
}

// The image gives the button its shape and colour, and the Button component takes the action.
GameObject& button(engine::Engine& engine, GameObject& parent, const std::string& name, const std::string& caption,
                   engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, engine::Color color,
                   std::function<void()> action) {
  GameObject& o = box(engine, parent, name, anchor, position, size);
  auto& image = o.addComponent<engine::UiImage>();
  image.color = color;
  image.shape = engine::ImageShape::RoundedRect;
  // Follows the shorter side, so buttons of any size look alike: 140 by 56 gets a radius of about
  // 21.5.
  image.cornerRadius = std::min(size.x, size.y) / 2.6f;
  image.outlineColor = engine::Color::white();
  image.outlineWidth = 2;
  image.shadowColor = engine::Color::rgb(0x000000, 0.33f);
  image.shadowOffset = {0, -3};
  auto& b = o.addComponent<engine::Button>();
  b.pressedColor = engine::Color::rgb(0xd0d0d0);
  b.addListener(std::move(action));
  // The name "Label" is what setCaption() searches for, so the two must agree. The font is half
  // the button's height but at most 24: a height of 40 gives 20, one of 56 gives 24.
  label(engine, o, "Label", caption, {0.5f, 0.5f}, {0, 0}, size, std::min(24.0f, size.y * 0.5f));
  return o;
}

engine::Text& label(engine::Engine& engine, GameObject& parent, const std::string& name, const std::string& text,
                    engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, float fontSize,
                    engine::Color color) {
  GameObject& o = box(engine, parent, name, anchor, position, size);
  auto& t = o.addComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.bold = true;
  // Text is centred in its box, so `position` is the middle of the text and not its left edge.
  t.alignment = engine::TextAnchor::MiddleCenter;
  t.overflow = engine::TextOverflow::Overflow;
  return t;
}

// An object without such a child or without a Text on it is left unchanged.
void setCaption(GameObject& button, const std::string& caption) {
  if (GameObject* l = button.find("Label"))
    if (auto* t = l->getComponent<engine::Text>()) t->text = caption;
}

// Changes the image's colour only; the outline, shadow and pressed colour stay as button() set
// them.
void setColor(GameObject& button, engine::Color color) {
  if (auto* image = button.getComponent<engine::UiImage>()) image->color = color;
}

}  // namespace editor::ui
