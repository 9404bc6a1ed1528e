#pragma once
// Writing images to disk (screenshots).
#include <filesystem>

#include "platform/core/result.hpp"
#include "platform/render/renderer.hpp"

namespace engine {

// Writes an RGBA image as a PNG file. Fails with a message naming the file.
Result<void> writePng(const Image& image, const std::filesystem::path& file);

}  // namespace engine
