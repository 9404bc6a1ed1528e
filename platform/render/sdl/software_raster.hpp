#pragma once
// Flat-colour triangles, rectangles and rows written straight into a 32-bit ARGB surface: the CPU
// path of the SDL renderer. SDL's own software triangle filler tests every pixel of a triangle's
// bounds and costs about 5 ns a pixel (5 ms for one screen-sized quad); filling whole rows between
// the edges is as fast as clearing memory. Pixel centres decide coverage, so triangles that share an
// edge leave neither gaps nor double-drawn pixels.
#include <cstdint>

#include "platform/core/math.hpp"

struct SDL_Surface;

namespace engine {

struct RasterColor {
  std::uint8_t r, g, b, a;
};

class SoftwareRaster {
 public:
  // The surface must be SDL_PIXELFORMAT_ARGB8888 and stay alive while it is the target.
  void setTarget(SDL_Surface* surface);
  // Pixels outside [x0, x1) x [y0, y1) are never written (clamped to the surface).
  void setClip(int x0, int y0, int x1, int y1);
  void clearClip();

  void fill(RasterColor c);  // every pixel, whatever the clip, without blending
  void fillTriangle(Vec2 a, Vec2 b, Vec2 c, RasterColor color);
  // Two triangles of one colour (each three corners, or null for none) drawn in one pass over their
  // rows, pixel for pixel as the two fillTriangle calls would draw them: the halves of a band of a
  // disc or of a thick line's segment, at half the cost.
  void fillTrianglePair(const Vec2* first, const Vec2* second, RasterColor color);
  void fillRect(float x, float y, float w, float h, RasterColor color);

 private:
  struct Triangle;
  struct BothRows;
  // A colour made ready for rows of pixels: packed once, or split for blending.
  struct Paint {
    explicit Paint(RasterColor c);
    void row(std::uint32_t* row, int x0, int x1) const;
    std::uint32_t packed, a, ia;
    std::uint32_t redBlue, green;  // the colour's channels times its alpha, red and blue in 16-bit lanes
  };
  void span(int y, int x0, int x1, const Paint& paint);

  std::uint32_t* pixels_ = nullptr;
  int pitch_ = 0;  // in pixels
  int width_ = 0, height_ = 0;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
};

}  // namespace engine
