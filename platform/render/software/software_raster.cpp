#include "platform/render/software/software_raster.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// First pixel whose centre lies at or after v (v within int range).
int firstCentreAtOrAfter(double v) {
  const double t = v - 0.5;
  const int i = static_cast<int>(t);  // toward zero
  return i + (t > i ? 1 : 0);
}

std::uint32_t pack(RasterColor c) {
  return (std::uint32_t(c.a) << 24) | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

// An edge from p down to q: where it crosses a given height.
struct Edge {
  Edge(Vec2 p, Vec2 q)
      : px(p.x), py(p.y), slope(q.y > p.y ? (static_cast<double>(q.x) - p.x) / (static_cast<double>(q.y) - p.y) : 0) {}
  double x(double y) const { return px + (y - py) * slope; }
  double px, py, slope;
};

bool above(Vec2 p, Vec2 q) {
  return p.y < q.y || (p.y == q.y && p.x < q.x);
}

}  // namespace

void SoftwareRaster::setTarget(SDL_Surface* surface) {
  pixels_ = static_cast<std::uint32_t*>(surface->pixels);
  pitch_ = surface->pitch / 4;
  width_ = surface->w;
  height_ = surface->h;
  clearClip();
}

void SoftwareRaster::setClip(int x0, int y0, int x1, int y1) {
  clipX0_ = std::clamp(x0, 0, width_);
  clipY0_ = std::clamp(y0, 0, height_);
  clipX1_ = std::clamp(x1, clipX0_, width_);
  clipY1_ = std::clamp(y1, clipY0_, height_);
}

void SoftwareRaster::clearClip() {
  setClip(0, 0, width_, height_);
}

void SoftwareRaster::span(int y, int x0, int x1, RasterColor color) {
  if (y < clipY0_ || y >= clipY1_) return;
  x0 = std::max(x0, clipX0_);
  x1 = std::min(x1, clipX1_);
  if (x1 <= x0) return;
  std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
  if (color.a == 255) {
    std::fill(row + x0, row + x1, pack(color));
    return;
  }
  // Source over: what SDL's blend mode does.
  const std::uint32_t a = color.a, ia = 255 - a;
  const std::uint32_t sr = color.r * a, sg = color.g * a, sb = color.b * a;
  for (int x = x0; x < x1; ++x) {
    const std::uint32_t d = row[x];
    const std::uint32_t r = (sr + ((d >> 16) & 0xff) * ia + 127) / 255;
    const std::uint32_t g = (sg + ((d >> 8) & 0xff) * ia + 127) / 255;
    const std::uint32_t b = (sb + (d & 0xff) * ia + 127) / 255;
    const std::uint32_t da = a + ((d >> 24) * ia + 127) / 255;
    row[x] = (da << 24) | (r << 16) | (g << 8) | b;
  }
}

void SoftwareRaster::fill(RasterColor c) {
  if (!pixels_) return;
  const std::uint32_t p = pack(c);
  for (int y = 0; y < height_; ++y) {
    std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
    std::fill(row, row + width_, p);
  }
}

void SoftwareRaster::fillRect(float x, float y, float w, float h, RasterColor color) {
  if (!pixels_ || !(w > 0) || !(h > 0)) return;
  const double maxY = height_ + 1.0, maxX = width_ + 1.0;
  const int y0 = std::max(firstCentreAtOrAfter(std::clamp<double>(y, -1, maxY)), clipY0_);
  const int y1 = std::min(firstCentreAtOrAfter(std::clamp<double>(double(y) + h, -1, maxY)), clipY1_);
  const int x0 = firstCentreAtOrAfter(std::clamp<double>(x, -1, maxX));
  const int x1 = firstCentreAtOrAfter(std::clamp<double>(double(x) + w, -1, maxX));
  for (int row = y0; row < y1; ++row) span(row, x0, x1, color);
}

void SoftwareRaster::fillTriangle(Vec2 a, Vec2 b, Vec2 c, RasterColor color) {
  if (!pixels_) return;
  // Top to bottom; ties by x so that an edge two triangles share is walked the same way by both.
  if (above(b, a)) std::swap(a, b);
  if (above(c, b)) std::swap(b, c);
  if (above(b, a)) std::swap(a, b);
  const double maxY = height_ + 1.0;
  const int y0 = std::max(firstCentreAtOrAfter(std::clamp<double>(a.y, -1, maxY)), clipY0_);
  const int y1 = std::min(firstCentreAtOrAfter(std::clamp<double>(c.y, -1, maxY)), clipY1_);
  if (y1 <= y0 || c.y == a.y) return;
  // Each edge as x = p.x + (y - p.y) * slope, computed the same way by both triangles along it.
  const Edge longEdge(a, c), upper(a, b), lower(b, c);
  const double limit = width_ + 1.0;
  for (int y = y0; y < y1; ++y) {
    const double centre = y + 0.5;
    const double longX = longEdge.x(centre);
    const double shortX = centre < b.y ? upper.x(centre) : lower.x(centre);
    // Clamped before converting: a far-off vertex must not overflow the pixel index.
    const double left = std::clamp(std::min(longX, shortX), -1.0, limit);
    const double right = std::clamp(std::max(longX, shortX), -1.0, limit);
    span(y, firstCentreAtOrAfter(left), firstCentreAtOrAfter(right), color);
  }
}

}  // namespace engine
