#pragma once
// Showing, hiding and labelling what a scene's fields point at. A reference the scene left empty, or
// whose object is gone, changes nothing: content need not wire every panel and label.
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/text.hpp"

inline void setShown(const engine::ObjectRef& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->setActive(shown);
}

inline void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

inline void setNumber(const engine::Ref<engine::Text>& label, int value) {
  setText(label, std::to_string(value));
}
