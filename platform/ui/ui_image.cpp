/*
 * An image is painted from back to front: shadow, body, outline, icon. draw turns canvas units
 * into pixels with the element's unitPixels and fades each part by the element's alpha, while the
 * tint reaches everything except the shadow. Its helpers work purely in pixels. draw changes no
 * state, so the same fields, tint and pressed look give the same picture.
 */
#include "platform/ui/ui_image.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/color_ops.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/value_text.hpp"

namespace engine {

namespace {

// The number of growth steps. The loop also paints the ungrown shape, so there is one layer more
// than this.
constexpr int kShadowLayers = 4;

void fillShape(Renderer& r, ImageShape shape, const Rect& rect, float radius, Color c) {
  if (rect.w <= 0 || rect.h <= 0 || c.a <= 0) return;
  switch (shape) {
    case ImageShape::Rect:
      r.fillRect(rect, c);
      break;
    case ImageShape::RoundedRect:
      // The radius is held to half the smaller side, so callers may pass one too large for the
      // rectangle, as happens with a nearly empty progress bar.
      r.fillRoundedRect(rect, std::min(radius, std::min(rect.w, rect.h) / 2), c);
      break;
    case ImageShape::Circle:
      r.fillCircle(rect.center(), std::min(rect.w, rect.h) / 2, c);
      break;
  }
}

// The outline of a shape as a closed path.
std::vector<Vec2> shapePath(ImageShape shape, const Rect& rect, float radius) {
  std::vector<Vec2> points;
  if (shape == ImageShape::Circle) {
    const Vec2 c = rect.center();
    const float rad = std::min(rect.w, rect.h) / 2;
    constexpr int kSegments = 48;
    // Stops before the full turn because the caller draws the path closed; a repeated first point
    // would add an edge of no length.
    for (int i = 0; i < kSegments; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / kSegments;
      points.push_back({c.x + rad * std::cos(a), c.y + rad * std::sin(a)});
    }
    return points;
  }
  const float rad = shape == ImageShape::RoundedRect ? std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2) : 0;
  if (rad <= 0)
    return {{rect.x, rect.y}, {rect.x + rect.w, rect.y}, {rect.x + rect.w, rect.y + rect.h}, {rect.x, rect.y + rect.h}};
  // Corner centres clockwise from the upper left (y down), each arc a quarter turn.
  const Vec2 centres[4] = {{rect.x + rad, rect.y + rad},
                           {rect.x + rect.w - rad, rect.y + rad},
                           {rect.x + rect.w - rad, rect.y + rect.h - rad},
                           {rect.x + rad, rect.y + rect.h - rad}};
  constexpr int kArc = 8;
  for (int corner = 0; corner < 4; ++corner) {
    const float start = kPi + corner * kPi / 2;
    for (int i = 0; i <= kArc; ++i) {
      const float a = start + (kPi / 2) * static_cast<float>(i) / kArc;
      points.push_back({centres[corner].x + rad * std::cos(a), centres[corner].y + rad * std::sin(a)});
    }
  }
  return points;
}

// Keeps the centre in place. A negative amount shrinks and can drive the size below zero, so check
// the result after shrinking.
Rect grown(const Rect& r, float by) {
  return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

}  // namespace

void UiImage::draw(Renderer& renderer, const UiElement& element) const {
  if (!(element.rect.w > 0 && element.rect.h > 0)) return;
  const float u = element.unitPixels;
  // Without a visible shadow there is nothing to sink onto, so the image stays put and only its
  // icon can show the press.
  const bool sunk = pressedLook_ && shadowColor.a > 0;
  // Pressed down onto its shadow: moved by the shadow's offset (canvas y up is pixel y down).
  const Rect rect = sunk ? Rect{element.rect.x + shadowOffset.x * u, element.rect.y - shadowOffset.y * u,
                                element.rect.w, element.rect.h}
                         : element.rect;
  const float radius = cornerRadius * u;
  const Color fill = faded(multiply(color, tint_), element.alpha);

  if (shadowColor.a > 0 && element.alpha > 0 && !sunk) {
    // A soft shadow: the shape grown in steps, each step a faint layer; canvas y up is pixel y down.
    const Rect base{rect.x + shadowOffset.x * u, rect.y - shadowOffset.y * u, rect.w, rect.h};
    const float soft = shadowSoftness * u;
    // The alpha is shared among all five layers. They pile up under the shape, while only the
    // widest reaches the outer rim, and that makes the soft edge.
    const Color layer = faded(shadowColor, element.alpha / (kShadowLayers + 1));
    // A plain rectangle also gets a rounded shadow, because its grown layers have corners of
    // radius by. The last layer has by 0 and is square again.
    const ImageShape shadowShape = shape == ImageShape::Circle ? ImageShape::Circle : ImageShape::RoundedRect;
    for (int i = 0; i <= kShadowLayers; ++i) {
      // Runs from widest to narrowest: a softness of 10 pixels gives 10, 7.5, 5, 2.5 and 0.
      const float by = soft * static_cast<float>(kShadowLayers - i) / kShadowLayers;
      const float baseRadius = shape == ImageShape::RoundedRect ? radius : 0;
      fillShape(renderer, shadowShape, grown(base, by), baseRadius + by, layer);
    }
  }

  Rect body = rect;
  // Only the body shrinks with fillAmount. Outline and icon keep using the full rect, so a bar's
  // frame stays whole while it fills.
  body.w = rect.w * clamp01(fillAmount);
  fillShape(renderer, shape, body, radius, fill);

  if (outlineWidth > 0 && outlineColor.a > 0) {
    const float width = outlineWidth * u;
    // The line is centred on its path, so moving the path in by half the width keeps the line
    // inside the rect. A width of 4 moves it in by 2 and turns a radius of 16 into 14.
    const Rect inner = grown(rect, -width / 2);
    if (inner.w > 0 && inner.h > 0) {
      const auto path = shapePath(shape, inner, radius - width / 2);
      renderer.drawPolyline(path, width, faded(multiply(outlineColor, tint_), element.alpha), true);
    }
  }

  if (icon != UiIcon::None) {
    // A rect of 100 by 60 with iconSize 0.7 gives an icon 42 wide, centred.
    const float side = std::min(rect.w, rect.h) * std::clamp(iconSize, 0.0f, 1.0f);
    const Vec2 c = rect.center();
    drawIcon(renderer, icon, {c.x - side / 2, c.y - side / 2, side, side},
             faded(multiply(iconColor, tint_), element.alpha), pressedLook_);
  }
}

// Reports the first broken rule only. draw clamps fillAmount and iconSize itself, so values
// changed later without this check stay within the image. A fillAmount of 0 is valid and means an
// empty bar.
Result<void> UiImage::validate() const {
  if (cornerRadius < 0) return fail("cornerRadius must not be negative, got " + numberText(cornerRadius));
  if (outlineWidth < 0) return fail("outlineWidth must not be negative, got " + numberText(outlineWidth));
  if (shadowSoftness < 0) return fail("shadowSoftness must not be negative, got " + numberText(shadowSoftness));
  if (fillAmount < 0 || fillAmount > 1)
    return fail("fillAmount must be between 0 and 1, got " + numberText(fillAmount));
  if (iconSize <= 0 || iconSize > 1) return fail("iconSize must be above 0 and at most 1, got " + numberText(iconSize));
  return {};
}

}  // namespace engine
