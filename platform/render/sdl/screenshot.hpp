#pragma once
// Screenshots of the current frame, drawn by SDL's software renderer into memory: no display, no
// window and no video driver needed (`--screenshot FILE`, the driver's `screenshot FILE`).
#include <filesystem>

#include "platform/core/result.hpp"
#include "platform/render/renderer.hpp"

namespace engine {

class Engine;

inline constexpr int kScreenshotWidth = 1280, kScreenshotHeight = 720;

// Draws what the engine's render system would draw now (sky, world, overlays) into an image.
Result<Image> renderOffscreen(Engine& engine, int width = kScreenshotWidth, int height = kScreenshotHeight);

// The same, written as a PNG file.
Result<void> saveScreenshot(Engine& engine, const std::filesystem::path& file, int width = kScreenshotWidth,
                            int height = kScreenshotHeight);

}  // namespace engine
