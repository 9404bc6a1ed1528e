#include "platform/render/sdl/software_raster.hpp"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// First pixel whose centre lies at or after v (v within int range).
inline int firstCentreAtOrAfter(double v) {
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

SoftwareRaster::Paint::Paint(RasterColor c)
    : packed(pack(c)),
      a(c.a),
      ia(255u - c.a),
      redBlue((std::uint32_t(c.r) * a << 16) | (std::uint32_t(c.b) * a)),
      green(std::uint32_t(c.g) * a) {}

namespace {

// Two 16-bit lanes of a word each divided by 255 and rounded to nearest, (v + 127) / 255 exactly
// for every v up to 255 * 255: the blend's division, two channels at a time.
inline std::uint32_t divideLanesBy255(std::uint32_t lanes) {
  const std::uint32_t t = lanes + 0x00800080u;
  return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

}  // namespace

void SoftwareRaster::Paint::row(std::uint32_t* row, int x0, int x1) const {
  // Locals: the row's words could otherwise alias the paint's own and be read back every pixel.
  const std::uint32_t alpha = a, inverse = ia, rb0 = redBlue, g0 = green;
  if (alpha == 255) {
    const std::uint32_t p = packed;
    for (int x = x0; x < x1; ++x) row[x] = p;
    return;
  }
  // Source over, as SDL blends: each colour channel (src * a + dst * (255 - a) + 127) / 255, and
  // alpha a + (dst * (255 - a) + 127) / 255.
  int x = x0;
#if defined(__SSE2__)
  // Four pixels at a time, each channel in a 16-bit lane (the sums stay below 65536).
  const __m128i zero = _mm_setzero_si128();
  const __m128i inverse16 = _mm_set1_epi16(static_cast<short>(inverse));
  // Lanes in memory order: blue, green, red, alpha of two pixels.
  const auto s = [&](std::uint32_t v) { return static_cast<short>(v); };
  const __m128i source16 =
      _mm_set_epi16(0, s(rb0 >> 16), s(g0), s(rb0 & 0xffff), 0, s(rb0 >> 16), s(g0), s(rb0 & 0xffff));
  const __m128i alpha16 = _mm_set_epi16(s(alpha), 0, 0, 0, s(alpha), 0, 0, 0);
  const __m128i half = _mm_set1_epi16(128);
  const auto blend = [&](__m128i d16) {
    const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, inverse16), source16), half);
    return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8), alpha16);
  };
  for (; x + 4 <= x1; x += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i lo = blend(_mm_unpacklo_epi8(d, zero)), hi = blend(_mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
  }
#endif
  // Red and blue share one multiply, alpha and green another.
  for (; x < x1; ++x) {
    const std::uint32_t d = row[x];
    const std::uint32_t rb = divideLanesBy255((d & 0x00ff00ffu) * inverse + rb0);
    const std::uint32_t ag = divideLanesBy255(((d >> 8) & 0x00ff00ffu) * inverse + g0);
    row[x] = ((ag << 8) + (alpha << 24)) | rb;
  }
}

void SoftwareRaster::span(int y, int x0, int x1, const Paint& paint) {
  if (y < clipY0_ || y >= clipY1_) return;
  x0 = std::max(x0, clipX0_);
  x1 = std::min(x1, clipX1_);
  if (x1 <= x0) return;
  paint.row(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_, x0, x1);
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
  const Paint paint(color);
  for (int row = y0; row < y1; ++row) span(row, x0, x1, paint);
}

// One triangle made ready for its rows: its corners top to bottom, its rows and its three edges.
struct SoftwareRaster::Triangle {
  struct Corners {
    Vec2 a, b, c;
  };
  // Top to bottom; ties by x so that an edge two triangles share is walked the same way by both.
  static Corners sorted(Vec2 a, Vec2 b, Vec2 c) {
    if (above(b, a)) std::swap(a, b);
    if (above(c, b)) std::swap(b, c);
    if (above(b, a)) std::swap(a, b);
    return {a, b, c};
  }
  Triangle(Vec2 p, Vec2 q, Vec2 r, const SoftwareRaster& raster) : Triangle(sorted(p, q, r), raster) {}
  Triangle(Corners k, const SoftwareRaster& raster) : a(k.a), b(k.b), c(k.c), edges(k.a, k.b, k.c) {
    const double maxY = raster.height_ + 1.0;
    y0 = std::max(firstCentreAtOrAfter(std::clamp<double>(a.y, -1, maxY)), raster.clipY0_);
    y1 = std::min(firstCentreAtOrAfter(std::clamp<double>(c.y, -1, maxY)), raster.clipY1_);
    if (c.y == a.y) y1 = y0;
  }
  // Each edge as x = p.x + (y - p.y) * slope, computed the same way by both triangles along it.
  struct Edges {
    Edges(Vec2 a, Vec2 b, Vec2 c) : longEdge(a, c), upper(a, b), lower(b, c) {}
    Edge longEdge, upper, lower;
  };
  // The pixels [x0, x1) of row y (within its rows), clipped.
  void row(int y, double limit, int clipX0, int clipX1, int& x0, int& x1) const {
    const double centre = y + 0.5;
    const double longX = edges.longEdge.x(centre);
    const double shortX = centre < b.y ? edges.upper.x(centre) : edges.lower.x(centre);
    // Clamped before converting: a far-off vertex must not overflow the pixel index.
    const double left = std::clamp(std::min(longX, shortX), -1.0, limit);
    const double right = std::clamp(std::max(longX, shortX), -1.0, limit);
    x0 = std::max(firstCentreAtOrAfter(left), clipX0);
    x1 = std::min(firstCentreAtOrAfter(right), clipX1);
  }
  Vec2 a, b, c;
  Edges edges;
  int y0 = 0, y1 = 0;
};

#if defined(__SSE2__)
// Two triangles' rows worked out side by side, a triangle a lane: the same double operations as
// Triangle::row (each edge's x, the short edge chosen by the middle corner, the least and greatest,
// clamped, rounded up to the first pixel centre), so the same pixels.
struct SoftwareRaster::BothRows {
  BothRows(const Triangle& t, const Triangle& u, double limit)
      : longP(_mm_set_pd(u.edges.longEdge.px, t.edges.longEdge.px)),
        longY(_mm_set_pd(u.edges.longEdge.py, t.edges.longEdge.py)),
        longS(_mm_set_pd(u.edges.longEdge.slope, t.edges.longEdge.slope)),
        upperP(_mm_set_pd(u.edges.upper.px, t.edges.upper.px)),
        upperY(_mm_set_pd(u.edges.upper.py, t.edges.upper.py)),
        upperS(_mm_set_pd(u.edges.upper.slope, t.edges.upper.slope)),
        lowerP(_mm_set_pd(u.edges.lower.px, t.edges.lower.px)),
        lowerY(_mm_set_pd(u.edges.lower.py, t.edges.lower.py)),
        lowerS(_mm_set_pd(u.edges.lower.slope, t.edges.lower.slope)),
        middleY(_mm_set_pd(u.b.y, t.b.y)),
        least(_mm_set1_pd(-1.0)),
        most(_mm_set1_pd(limit)) {}

  // First pixel whose centre lies at or after each lane's value.
  static __m128i firstCentres(__m128d v) {
    const __m128d t = _mm_sub_pd(v, _mm_set1_pd(0.5));
    const __m128i truncated = _mm_cvttpd_epi32(t);
    const __m128d after = _mm_cmpgt_pd(t, _mm_cvtepi32_pd(truncated));
    return _mm_sub_epi32(truncated, _mm_shuffle_epi32(_mm_castpd_si128(after), _MM_SHUFFLE(2, 0, 2, 0)));
  }

  void row(int y, int& tx0, int& tx1, int& ux0, int& ux1) const {
    const __m128d centre = _mm_set1_pd(y + 0.5);
    const auto x = [&](__m128d p, __m128d py, __m128d slope) {
      return _mm_add_pd(p, _mm_mul_pd(_mm_sub_pd(centre, py), slope));
    };
    const __m128d longX = x(longP, longY, longS);
    const __m128d useUpper = _mm_cmplt_pd(centre, middleY);
    const __m128d shortX =
        _mm_or_pd(_mm_and_pd(useUpper, x(upperP, upperY, upperS)), _mm_andnot_pd(useUpper, x(lowerP, lowerY, lowerS)));
    const auto clamp = [&](__m128d v) { return _mm_min_pd(_mm_max_pd(v, least), most); };
    const __m128i left = firstCentres(clamp(_mm_min_pd(shortX, longX)));
    const __m128i right = firstCentres(clamp(_mm_max_pd(shortX, longX)));
    tx0 = _mm_cvtsi128_si32(left);
    ux0 = _mm_cvtsi128_si32(_mm_shuffle_epi32(left, _MM_SHUFFLE(1, 1, 1, 1)));
    tx1 = _mm_cvtsi128_si32(right);
    ux1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(right, _MM_SHUFFLE(1, 1, 1, 1)));
  }

  __m128d longP, longY, longS, upperP, upperY, upperS, lowerP, lowerY, lowerS, middleY, least, most;
};
#endif

void SoftwareRaster::fillTriangle(Vec2 a, Vec2 b, Vec2 c, RasterColor color) {
  if (!pixels_) return;
  const Triangle t(a, b, c, *this);
  if (t.y1 <= t.y0) return;
  const double limit = width_ + 1.0;
  const Paint paint(color);
  std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(t.y0) * pitch_;
  for (int y = t.y0; y < t.y1; ++y, row += pitch_) {
    int x0, x1;
    t.row(y, limit, clipX0_, clipX1_, x0, x1);
    if (x0 < x1) paint.row(row, x0, x1);
  }
}

void SoftwareRaster::fillTrianglePair(const Vec2* first, const Vec2* second, RasterColor color) {
  if (!pixels_) return;
  if (!first || !second) {
    if (const Vec2* only = first ? first : second) fillTriangle(only[0], only[1], only[2], color);
    return;
  }
  const Triangle t(first[0], first[1], first[2], *this), u(second[0], second[1], second[2], *this);
  const bool hasT = t.y1 > t.y0, hasU = u.y1 > u.y0;
  if (!hasT && !hasU) return;
  const int y0 = !hasT ? u.y0 : !hasU ? t.y0 : std::min(t.y0, u.y0);
  const int y1 = !hasT ? u.y1 : !hasU ? t.y1 : std::max(t.y1, u.y1);
  const double limit = width_ + 1.0;
  const Paint paint(color);
  std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y0) * pitch_;
#if defined(__SSE2__)
  const BothRows both(t, u, limit);
#endif
  for (int y = y0; y < y1; ++y, row += pitch_) {
    int tx0 = 0, tx1 = 0, ux0 = 0, ux1 = 0;
    const bool inT = hasT && y >= t.y0 && y < t.y1, inU = hasU && y >= u.y0 && y < u.y1;
#if defined(__SSE2__)
    if (inT && inU) {
      both.row(y, tx0, tx1, ux0, ux1);
      tx0 = std::max(tx0, clipX0_);
      ux0 = std::max(ux0, clipX0_);
      tx1 = std::min(tx1, clipX1_);
      ux1 = std::min(ux1, clipX1_);
    } else
#endif
    {
      if (inT) t.row(y, limit, clipX0_, clipX1_, tx0, tx1);
      if (inU) u.row(y, limit, clipX0_, clipX1_, ux0, ux1);
    }
    const bool rowT = tx0 < tx1, rowU = ux0 < ux1;
    // The two halves of a band or a line meet edge to edge: one run. Overlapping pixels (where
    // rounding crosses the shared edge) are painted twice, as two triangles would paint them.
    if (rowT && rowU && tx1 == ux0) {
      paint.row(row, tx0, ux1);
    } else if (rowT && rowU && ux1 == tx0) {
      paint.row(row, ux0, tx1);
    } else {
      if (rowT) paint.row(row, tx0, tx1);
      if (rowU) paint.row(row, ux0, ux1);
    }
  }
}

}  // namespace engine
