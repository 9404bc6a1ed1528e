#pragma once
// Makes the UI components available to content: Canvas, CanvasScaler, RectTransform, Image, Text,
// Button, GridLayoutGroup, CanvasGroup, EventSystem, OnScreenControl.
#include "platform/content/component_registry.hpp"

namespace engine {

void registerUiComponents(ComponentRegistry& registry);

}  // namespace engine
