/*
 * Reads single pixels from an RGBA buffer and saves such a buffer as PNG. Saving checks the
 * dimensions against the buffer, encodes into memory and only then opens the file, so a rejected
 * image leaves an existing file untouched.
 */
#include "platform/render/image.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

// The library is C written for older compilers; its warnings are not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

Color Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  // Rows follow each other at four bytes a pixel: in an image 10 wide, pixel (3, 2) starts at byte
  // (2 * 10 + 3) * 4 = 92.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  if (i + 3 >= rgba.size()) return Color::clear();
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

Result<void> writePng(const Image& image, const std::filesystem::path& file) {
  const std::string name = file.string();
  if (image.width <= 0 || image.height <= 0)
    return fail("cannot write " + name + ": the image is empty (" + std::to_string(image.width) + "x" +
                std::to_string(image.height) + ")");
  // Dividing avoids the overflow that multiplying could cause, and keeps the byte count and the
  // row stride within int: at height 1080 the widest image let through is 497102.
  if (image.width > std::numeric_limits<int>::max() / 4 / image.height ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    return fail("cannot write " + name + ": the pixel data does not match its " + std::to_string(image.width) + "x" +
                std::to_string(image.height) + " size");
  // Encoded in memory and written by us: stb's own file writer does not check its writes, so a full
  // disk (or /dev/full) would pass as a saved screenshot.
  std::vector<unsigned char> png;
  auto append = [](void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out.insert(out.end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4))
    return fail("cannot write " + name + ": the PNG could not be encoded");
  std::FILE* out = std::fopen(name.c_str(), "wb");
  if (!out) return fail("cannot write the PNG file " + name + ": " + std::strerror(errno));
  // Flushing brings out errors that buffered writes hide, such as a full disk.
  const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
  // Saved at once because fclose may overwrite errno; the file is closed even after a failed
  // write.
  const int writeErrno = errno;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed)
    return fail("cannot write the PNG file " + name + ": " + std::strerror(written ? errno : writeErrno));
  return {};
}

}  // namespace engine
