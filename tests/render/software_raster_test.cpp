// The CPU fill rule: shapes made of many triangles cover each pixel exactly once. A translucent fill
// shows a gap as the background and an overlap as a darker, twice-blended pixel.
#include <gtest/gtest.h>

#include <cmath>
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
