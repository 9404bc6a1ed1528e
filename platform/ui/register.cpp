/*
 * Ties string names to the members of the UI component classes: registry.add names a type, and the
 * calls chained on it name what content may set on it. Renaming a string here breaks the content
 * that uses it, while renaming a C++ member does not. Run-time state such as OnScreenControl's
 * held flag or the rectangle laid out for a RectTransform is left unregistered. The check lambdas
 * forward to the component's own validate(), so the limits on values stay beside the fields they
 * guard.
 */
#include "platform/ui/register.hpp"

#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/focus_group.hpp"
#include "platform/ui/grid_layout_group.hpp"
#include "platform/ui/on_screen_control.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/value_text.hpp"

namespace engine {

void registerUiComponents(ComponentRegistry& registry) {
  registry.add<Canvas>("Canvas").field("sortOrder", &Canvas::sortOrder);

  registry.add<CanvasScaler>("CanvasScaler")
      .field("scaleMode", &CanvasScaler::scaleMode)
      .field("referenceResolution", &CanvasScaler::referenceResolution)
      .field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .field("scaleFactor", &CanvasScaler::scaleFactor)
      .check([](const CanvasScaler& s) { return s.validate(); });

  // No check is chained, so values pass through as given. With the defaults and a 1280 by 720
  // parent, placeIn puts both anchors at (640, 360) and returns a 100 by 100 rectangle whose lower
  // left corner is (590, 310).
  registry.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);

  // The content name is "Image" although the class is UiImage. Tint and pressed look have no entry
  // because buttons and controls set them while running.
  registry.add<UiImage>("Image")
      .field("color", &UiImage::color)
      .field("shape", &UiImage::shape)
      .field("cornerRadius", &UiImage::cornerRadius)
      .field("outlineColor", &UiImage::outlineColor)
      .field("outlineWidth", &UiImage::outlineWidth)
      .field("shadowColor", &UiImage::shadowColor)
      .field("shadowOffset", &UiImage::shadowOffset)
      .field("shadowSoftness", &UiImage::shadowSoftness)
      .field("icon", &UiImage::icon)
      .field("iconColor", &UiImage::iconColor)
      .field("iconSize", &UiImage::iconSize)
      .field("fillAmount", &UiImage::fillAmount)
      .field("raycastTarget", &UiImage::raycastTarget)
      .check([](const UiImage& i) { return i.validate(); });

  // When shrinkToFit is true, Text::draw replaces the overflow value with Overflow, so the two
  // fields are not independent. The check refuses a fontSize of 0, a negative one and NaN.
  registry.add<Text>("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("overflow", &Text::overflow)
      .field("bold", &Text::bold)
      .field("shrinkToFit", &Text::shrinkToFit)
      .field("raycastTarget", &Text::raycastTarget)
      .check([](const Text& t) { return t.validate(); });

  registry.add<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("targetGraphic", &Button::targetGraphic)
      .method("click", &Button::click);

  // Padding is read through its own FieldCodec as [left, right, top, bottom], and the corner,
  // axis, alignment and constraint as the strings listed in their EnumNames.
  registry.add<GridLayoutGroup>("GridLayoutGroup")
      .field("padding", &GridLayoutGroup::padding)
      .field("cellSize", &GridLayoutGroup::cellSize)
      .field("spacing", &GridLayoutGroup::spacing)
      .field("startCorner", &GridLayoutGroup::startCorner)
      .field("startAxis", &GridLayoutGroup::startAxis)
      .field("childAlignment", &GridLayoutGroup::childAlignment)
      .field("constraint", &GridLayoutGroup::constraint)
      .field("constraintCount", &GridLayoutGroup::constraintCount)
      .check([](const GridLayoutGroup& g) { return g.validate(); });

  // Alpha goes through a getter and setter pair instead of a member pointer, so a value from
  // content arrives by setAlphaFromContent.
  registry.add<CanvasGroup>("CanvasGroup")
      .property<float>(
          "alpha", [](const CanvasGroup& g) { return g.alpha(); },
          [](CanvasGroup& g, float a) { g.setAlphaFromContent(a); })
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
      .check([](const CanvasGroup& g) { return g.validate(); });

  // It has no fields, but its presence matters: without a current EventSystem,
  // UiSystem::deliverInput drops pointer input.
  registry.add<EventSystem>("EventSystem");

  // The remembered button is not listed, since it records where the focus was during play.
  registry.add<FocusGroup>("FocusGroup")
      .field("firstSelected", &FocusGroup::firstSelected)
      .field("cancelButton", &FocusGroup::cancelButton)
      .field("escapeCancels", &FocusGroup::escapeCancels);

  registry.add<OnScreenControl>("OnScreenControl")
      .field("controlName", &OnScreenControl::controlName)
      .field("pressedColor", &OnScreenControl::pressedColor)
      .field("key", &OnScreenControl::key)
      .check([](const OnScreenControl& c) { return c.validate(); });
}

}  // namespace engine
