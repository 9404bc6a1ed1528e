#pragma once
// Shared by the render tests: an engine drawing through the software renderer, and pixel checks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/null/null_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sdl/screenshot.hpp"

namespace engine::test {

inline bool near(Color a, Color b, float tolerance = 0.03f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

inline std::string show(Color c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return buf;
}

#define EXPECT_PIXEL(image, x, y, colour)                                                                         \
  EXPECT_TRUE(::engine::test::near((image).pixel(x, y), colour))                                                  \
      << "pixel (" << (x) << ", " << (y) << ") is " << ::engine::test::show((image).pixel(x, y)) << ", expected " \
      << ::engine::test::show(colour)

// An engine with a render system (the null renderer: screenshots draw with the software one) and a
// camera at the origin showing 10 units of height: 320x240 pixels give 24 pixels per unit.
struct RenderScene {
  static constexpr int kWidth = 320, kHeight = 240;
  static constexpr Color kSkyTop = Color::rgb(0x2060c0);
  static constexpr Color kSkyBottom = Color::rgb(0xa0d0ff);

  Engine engine;
  RenderSystem* system;
  Camera* camera;

  RenderScene() {
    system = static_cast<RenderSystem*>(
        &engine.addSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderer>(Vec2{kWidth, kHeight}))));
    camera = &engine.createObject("Camera").addComponent<Camera>();
    camera->orthographicSize = 5;
    camera->skyTop = kSkyTop;
    camera->skyBottom = kSkyBottom;
  }

  Image shot() {
    auto image = renderOffscreen(engine, kWidth, kHeight);
    EXPECT_TRUE(image.ok()) << (image.ok() ? "" : image.error());
    return image.ok() ? std::move(*image) : Image{};
  }

  // World point to pixel at 24 pixels per unit, the camera at the origin.
  static int px(float x) { return static_cast<int>(std::lround(kWidth / 2 + x * 24)); }
  static int py(float y) { return static_cast<int>(std::lround(kHeight / 2 - y * 24)); }
};

}  // namespace engine::test
