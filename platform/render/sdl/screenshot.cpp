/*
 * Takes screenshots by having the render system draw a frame into an offscreen SDL renderer and
 * reading the pixels back. The render system owns that renderer between calls, and failures come
 * back as error results.
 */
#include "platform/render/sdl/screenshot.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/image.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sdl/sdl_renderer.hpp"

namespace engine {

Result<Image> renderOffscreen(Engine& engine, int width, int height) {
  RenderSystem* system = engine.system<RenderSystem>();
  if (!system) return fail("cannot take a screenshot: the engine has no render system");
  // The last screenshot's target is drawn on again when the size is the same: its text is ready.
  Renderer* target = system->screenshotTarget();
  if (!target || target->outputSize() != Vec2{static_cast<float>(width), static_cast<float>(height)}) {
    // The old target is released before the new one is made, so two never exist at once; if making
    // it fails, none is kept and the next call tries again.
    system->keepScreenshotTarget(nullptr);
    auto made = SdlRenderer::offscreen(width, height);
    if (!made) return fail("cannot take a screenshot: " + made.error());
    target = made->get();
    system->keepScreenshotTarget(std::move(*made));
  }
  system->drawFrame(engine, *target);
  auto image = target->capture();
  if (!image) return fail("cannot take a screenshot: the offscreen image could not be read back");
  return std::move(*image);
}

Result<void> saveScreenshot(Engine& engine, const std::filesystem::path& file, int width, int height) {
  auto image = renderOffscreen(engine, width, height);
  if (!image) return fail(image.error());
  return writePng(*image, file);
}

}  // namespace engine
