#pragma once
// How the automation driver's `print static` shows an object kept for the whole process: the path of
// its object, or null while there is none.
#include <nlohmann/json.hpp>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"

inline nlohmann::json keptInstancePath(const engine::Component* component) {
  return component ? nlohmann::json(component->gameObject().path()) : nlohmann::json(nullptr);
}
