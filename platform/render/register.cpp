/*
 * Ties the field names used in content to members of the render components, so that the registry
 * can fill a component from data. Each registration names a type and lists its fields, and may end
 * with a check that returns an error text for a bad value. The quoted names are what content
 * holds, so renaming one breaks existing content, while a member can be renamed freely.
 */
#include "platform/render/register.hpp"

#include <string>

#include "platform/render/camera.hpp"
#include "platform/render/parallax_hills.hpp"
#include "platform/render/shape_renderer.hpp"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
  registry.add<Camera>("Camera")
      .field("orthographicSize", &Camera::orthographicSize)
      .field("skyTop", &Camera::skyTop)
      .field("skyBottom", &Camera::skyBottom)
      .check([](const Camera& c) -> Result<void> {
        // Negating the comparison also turns down a NaN, which `<= 0` would let through.
        if (!(c.orthographicSize > 0))
          return fail("\"orthographicSize\" (half the visible height) must be more than 0, got " +
                      std::to_string(c.orthographicSize));
        return {};
      });

  registry.add<ShapeRenderer>("ShapeRenderer")
      .field("kind", &ShapeRenderer::kind)
      .field("offset", &ShapeRenderer::offset)
      .field("size", &ShapeRenderer::size)
      .field("cornerRadius", &ShapeRenderer::cornerRadius)
      .field("radius", &ShapeRenderer::radius)
      .field("points", &ShapeRenderer::points)
      .field("closed", &ShapeRenderer::closed)
      .field("lineWidth", &ShapeRenderer::lineWidth)
      .field("bottom", &ShapeRenderer::bottom)
      .field("grassThickness", &ShapeRenderer::grassThickness)
      .field("grassColor", &ShapeRenderer::grassColor)
      .field("fillColor", &ShapeRenderer::fillColor)
      .field("outlineColor", &ShapeRenderer::outlineColor)
      .field("outlineWidth", &ShapeRenderer::outlineWidth)
      .field("sortingOrder", &ShapeRenderer::order)
      .field("color", &ShapeRenderer::color)
      .check([](const ShapeRenderer& s) { return s.validate(); });

  // Content says "sortingOrder" but the member is `order`, because sortingOrder is already a
  // method of the class.
  registry.add<ParallaxHills>("ParallaxHills")
      .field("layers", &ParallaxHills::layers)
      .field("sortingOrder", &ParallaxHills::order);
}

}  // namespace engine
