// The CPU fill rule: shapes made of many triangles cover each pixel exactly once. A translucent fill
// shows a gap as the background and an overlap as a darker, twice-blended pixel.
#include "platform/render/sdl/software_raster.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "platform/render/sdl/sdl_renderer.hpp"

namespace engine {
namespace {

// Over black, one coat gives 0.5 * 255, rounded to 0x80, so a correct fill reads 0x800000. A gap
// stays 0x000000 and a second coat brings red to about 0xc0.
constexpr Color kHalfRed{1, 0, 0, 0.5f};

// Collects the distinct colours, packed as 0xRRGGBB, of the pixels whose centres lie within the
// radius. Callers pass a radius a little smaller than the shape to keep its edge out. A flawless
// fill yields exactly one entry.
std::set<std::uint32_t> coloursInside(const Image& image, Vec2 centre, float radius) {
  std::set<std::uint32_t> seen;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if ((Vec2{x + 0.5f, y + 0.5f} - centre).length() < radius) {
        const Color c = image.pixel(x, y);
        seen.insert((std::lround(c.r * 255) << 16) | (std::lround(c.g * 255) << 8) | std::lround(c.b * 255));
      }
  return seen;
}

class SoftwareFill : public ::testing::Test {
 protected:
  // Opens the first frame as well, so a test can draw at once. A failed assertion here keeps the
  // test body from running with a null renderer.
  void SetUp() override {
    auto made = SdlRenderer::offscreen(200, 200);
    ASSERT_TRUE(made.ok()) << made.error();
    renderer = std::move(*made);
    renderer->beginFrame(Color::black());
  }
  // Ends the frame before reading it back. EXPECT is used because a fatal assertion cannot return
  // from a function with a result; on failure the caller gets an empty image.
  Image finish() {
    renderer->endFrame();
    auto image = renderer->capture();
    EXPECT_TRUE(image);
    return image ? *image : Image{};
  }
  std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SoftwareFill, TriangleFanAtAwkwardAnglesCoversEachPixelOnce) {
  // 37 slivers around an off-grid centre: every edge is shared by two triangles.
  const Vec2 centre{100.3f, 99.7f};
  std::vector<Vec2> ring;
  for (int i = 0; i < 37; ++i) {
    const float a = 2 * kPi * i / 37 + 0.1f;
    ring.push_back(centre + Vec2{std::cos(a), std::sin(a)} * 80.0f);
  }
  std::vector<Vec2> fan;
  // The modulo closes the fan: the last sliver joins ring[36] to ring[0].
  for (std::size_t i = 0; i < ring.size(); ++i) fan.insert(fan.end(), {centre, ring[i], ring[(i + 1) % ring.size()]});
  renderer->fillTriangles(fan, kHalfRed);
  // The ring's straight edges come no nearer to the centre than about 79.7, so 75 stays clear of
  // the border.
  const auto colours = coloursInside(finish(), centre, 75);
  EXPECT_EQ(colours, (std::set<std::uint32_t>{0x800000}));
}

TEST_F(SoftwareFill, DiscsAndRoundedRectsAreWholeAtFractionalPositions) {
  for (float offset : {0.0f, 0.25f, 0.5f, 0.58f, 0.91f}) {
    // Clears the previous offset's shapes; drawing over them would blend twice and look like an
    // overlap.
    renderer->beginFrame(Color::black());
    renderer->fillCircle({60 + offset, 60 + offset}, 37.3f + offset, kHalfRed);
    renderer->fillRoundedRect({110 + offset, 110 + offset, 70, 60}, 18.4f, kHalfRed);
    const Image image = finish();
    EXPECT_EQ(coloursInside(image, {60 + offset, 60 + offset}, 36), (std::set<std::uint32_t>{0x800000})) << offset;
    // The rectangle is 70 x 60, so its middle is 35 and 30 from its corner, and a radius of 28
    // stays inside the shorter half.
    EXPECT_EQ(coloursInside(image, {145 + offset, 140 + offset}, 28), (std::set<std::uint32_t>{0x800000})) << offset;
  }
}

TEST_F(SoftwareFill, ClipLimitsDrawingAndHugeCoordinatesAreSafe) {
  renderer->setClip(Rect{50, 50, 20, 20});
  renderer->fillRect({0, 0, 200, 200}, Color::white());
  // This triangle covers the whole image with corners far beyond the range of an int. The clip
  // must hold for it as well, or the black pixels checked below would turn white.
  renderer->fillTriangles(std::vector<Vec2>{{-1e30f, -1e30f}, {1e30f, 0}, {0, 1e30f}}, Color::white());
  renderer->setClip(std::nullopt);
  const Image image = finish();
  EXPECT_EQ(image.pixel(60, 60), Color::white());
  // The clip covers 50 up to but not including 70 on both axes, so 49 and 70 are the first pixels
  // outside.
  EXPECT_EQ(image.pixel(49, 60), Color::black());
  EXPECT_EQ(image.pixel(70, 60), Color::black());
  EXPECT_EQ(image.pixel(60, 70), Color::black());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Two ARGB surfaces of the same size, for drawing the same thing two ways.
struct SurfacePair {
  SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_ARGB8888);
  ~SurfacePair() {
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
  }
  bool same() const {
    for (int y = 0; y < a->h; ++y)
      if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                      static_cast<const char*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4) != 0)
        return false;
    return true;
  }
};

}  // namespace

TEST(SoftwareRaster, ATrianglePairPaintsWhatItsTwoTrianglesPaint) {
  // Random pairs, most sharing an edge as a band's or a line's halves do, in translucent and opaque
  // colours, some far off the surface or cut by the clip: the pixels must match exactly, a pixel
  // painted twice where the two overlap included.
  SurfacePair s;
  ASSERT_TRUE(s.a && s.b);
  SoftwareRaster one, two;
  one.setTarget(s.a);
  two.setTarget(s.b);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-20, 180), unit(0, 1);
  for (int k = 0; k < 3000; ++k) {
    const RasterColor c{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                        static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(k % 3 == 0 ? 255 : random())};
    Vec2 p[3], q[3];
    for (auto& v : p) v = {coordinate(random), coordinate(random)};
    if (unit(random) < 0.8f) {
      q[0] = p[0];  // a quad split along p0-p2
      q[1] = p[2];
      q[2] = {coordinate(random), coordinate(random)};
    } else {
      for (auto& v : q) v = {coordinate(random), coordinate(random)};
    }
    if (k % 50 == 0) q[2] = {1e7f, -3e6f};
    if (k % 7 == 0) {
      one.setClip(10, 20, 130, 100);
      two.setClip(10, 20, 130, 100);
    } else {
      one.clearClip();
      two.clearClip();
    }
    one.fillTriangle(p[0], p[1], p[2], c);
    one.fillTriangle(q[0], q[1], q[2], c);
    two.fillTrianglePair(p, q, c);
    ASSERT_TRUE(s.same()) << "pair " << k;
  }
}

TEST(SoftwareRaster, BlendingMatchesSourceOverRoundedToNearest) {
  // Every alpha over a row of varied pixels, long enough for the four-at-a-time path and its tail.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 11, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SoftwareRaster raster;
  raster.setTarget(surface);
  auto* row = static_cast<std::uint32_t*>(surface->pixels);
  const RasterColor source{200, 17, 99, 0};
  for (int a = 0; a < 256; ++a) {
    std::uint32_t before[11];
    for (int x = 0; x < 11; ++x) row[x] = before[x] = 0x01020304u * static_cast<std::uint32_t>(x * 37 + a + 1);
    RasterColor c = source;
    c.a = static_cast<std::uint8_t>(a);
    raster.fillRect(0, 0, 11, 1, c);
    for (int x = 0; x < 11; ++x) {
      const std::uint32_t d = before[x], ia = 255 - static_cast<std::uint32_t>(a);
      auto channel = [&](std::uint32_t s, int shift) { return (s * a + ((d >> shift) & 0xff) * ia + 127) / 255; };
      const std::uint32_t expected = a == 255 ? 0xff000000u | (200u << 16) | (17u << 8) | 99u
                                              : ((a + ((d >> 24) * ia + 127) / 255) << 24) | (channel(200, 16) << 16) |
                                                    (channel(17, 8) << 8) | channel(99, 0);
      ASSERT_EQ(row[x], expected) << "alpha " << a << ", pixel " << x;
    }
  }
  SDL_FreeSurface(surface);
}

}  // namespace engine
