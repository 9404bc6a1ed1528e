// A small scene built in code, drawn by the software renderer the way `--screenshot` draws, checked at
// a few pixels: the sky, shapes, terrain with grass, and Chinese text.
#include <filesystem>

#include "platform/core/game_object.hpp"
#include "platform/render/image.hpp"
#include "platform/render/parallax_hills.hpp"
#include "platform/render/shape_renderer.hpp"
#include "render_test_support.hpp"

namespace engine::test {
namespace {

// Each pair of fills differs by more than the 0.03 per channel that near() forgives, so a pixel
// can match one of them at most. The closest pair is kGreen and kGrass, whose red channels 0x20
// and 0x3c are still 0.11 apart.
constexpr Color kRed = Color::rgb(0xe02020);
constexpr Color kGreen = Color::rgb(0x20c040);
constexpr Color kEarth = Color::rgb(0x8b5a2b);
constexpr Color kGrass = Color::rgb(0x3cb043);

// Draws one string in black inside a fixed box. The tests hand the render system the address of a
// local, so the overlay has to stay alive until the last shot() that should show it.
class TextOverlay : public OverlayDrawable {
 public:
  TextOverlay(std::string text, Rect box, float size = 24) : text_(std::move(text)), box_(box), size_(size) {}
  void drawOverlay(Renderer& renderer) override {
    TextStyle style;
    style.size = size_;
    style.color = Color::black();
    renderer.drawText(text_, box_, style);
  }

 private:
  std::string text_;
  Rect box_;
  float size_;
};

// Counts nearly black pixels, with x1 and y1 exclusive. The channels must sum to less than 0.6 out
// of 3; the darkest sky, kSkyTop, sums to about 1.25, so only ink counts and the pale edges of
// glyphs do not.
int darkPixels(const Image& image, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Color c = image.pixel(x, y);
      if (c.r + c.g + c.b < 0.6f) ++count;
    }
  return count;
}

// Creates an object at z 0 with one shape on it and returns the component, which belongs to the
// engine's object. Size, radius or points are left for the caller to set before the shot.
ShapeRenderer& addShape(Engine& engine, const std::string& name, Vec2 at, ShapeKind kind, Color fill) {
  GameObject& o = engine.createObject(name);
  o.setLocalPosition({at.x, at.y, 0});
  auto& shape = o.addComponent<ShapeRenderer>();
  shape.kind = kind;
  shape.fillColor = fill;
  return shape;
}

TEST(Screenshot, SmallSceneHasSkyShapesTerrainAndText) {
  RenderScene scene;
  auto& rect = addShape(scene.engine, "Crate", {-4, 2}, ShapeKind::Rectangle, kRed);
  rect.size = {2, 2};
  auto& coin = addShape(scene.engine, "Coin", {3, 2}, ShapeKind::Circle, kGreen);
  coin.radius = 1;
  auto& ground = addShape(scene.engine, "Ground", {0, 0}, ShapeKind::Terrain, kEarth);
  // The view is 320 / 24 = 13.3 units wide, so points from -8 to 8 run past both edges. The limit
  // of 8.001 leaves room for the rounding that builds up from adding 0.1f again and again.
  for (float x = -8; x <= 8.001f; x += 0.1f) ground.points.push_back({x, -2 + 0.3f * std::sin(x)});
  // Below the view's lower edge at -5, so earth has to reach the last pixel row.
  ground.bottom = -6;
  ground.grassThickness = 0.25f;
  ground.grassColor = kGrass;
  TextOverlay label("分数 123", {100, 100, 120, 40});
  scene.system->addOverlay(&label);

  const Image image = scene.shot();
  ASSERT_EQ(image.width, RenderScene::kWidth);
  ASSERT_EQ(image.height, RenderScene::kHeight);

  // Row y is sampled at its centre, hence 0.5 / 240 for row 0 and 150.5 / 240 for row 150. Row 150
  // at this column is free sky: the label's box ends at 140 and the ground starts at 168.
  EXPECT_PIXEL(image, 160, 0, lerp(RenderScene::kSkyTop, RenderScene::kSkyBottom, 0.5f / 240));
  EXPECT_PIXEL(image, 160, 150, lerp(RenderScene::kSkyTop, RenderScene::kSkyBottom, 150.5f / 240));
  EXPECT_PIXEL(image, RenderScene::px(-4), RenderScene::py(2), kRed);
  // The crate covers pixels 40 to 88 across and 48 to 96 down. This is pixel (42, 50), two pixels
  // inside its top left corner, while the next check at x 35 lies five pixels outside its left
  // edge.
  EXPECT_PIXEL(image, RenderScene::px(-4.9f), RenderScene::py(2.9f), kRed);
  EXPECT_PIXEL(image, RenderScene::px(-5.2f), RenderScene::py(2),
               lerp(RenderScene::kSkyTop, RenderScene::kSkyBottom, (RenderScene::py(2) + 0.5f) / 240));
  EXPECT_PIXEL(image, RenderScene::px(3), RenderScene::py(2), kGreen);
  EXPECT_PIXEL(image, RenderScene::px(3.6f), RenderScene::py(2.6f), kGreen);  // inside, 0.85 from the centre
  EXPECT_FALSE(near(image.pixel(RenderScene::px(3.8f), RenderScene::py(2.8f)), kGreen));  // outside the disc
  // No row of the disc is lost between the bands it is drawn with.
  for (int y = RenderScene::py(2.9f); y <= RenderScene::py(1.1f); ++y)
    EXPECT_PIXEL(image, RenderScene::px(3), y, kGreen);
  // At x 0 the surface is at world -2, row 168, and the grass is 0.25 * 24 = 6 pixels thick. Row
  // 170 is therefore grass, and row 216 in the next check is far below it.
  EXPECT_PIXEL(image, RenderScene::px(0), RenderScene::py(-2.1f), kGrass);  // just under the surface
  EXPECT_PIXEL(image, RenderScene::px(0), RenderScene::py(-4), kEarth);
  EXPECT_PIXEL(image, RenderScene::px(-6), RenderScene::py(-4.9f), kEarth);

  // Text where the label is, none just below it.
  EXPECT_GT(darkPixels(image, 100, 100, 220, 140), 60);
  // The wavy ground rises to -1.7 at most, about row 161, so rows 141 to 159 hold nothing but sky
  // unless text spills out of its box.
  EXPECT_EQ(darkPixels(image, 100, 141, 220, 160), 0);

  // An existing folder is no error here, so repeated runs work. It comes before writePng because a
  // PNG cannot be written into a folder that is not there.
  std::filesystem::create_directories("shots");
  auto written = writePng(image, "shots/small_scene.png");
  ASSERT_TRUE(written.ok()) << written.error();
  EXPECT_GT(std::filesystem::file_size("shots/small_scene.png"), 1000u);
}

TEST(Screenshot, ChineseGlyphsAreRealGlyphs) {
  // A font without the characters would draw the same empty box for each of them.
  RenderScene scene;
  // A white sky leaves the glyphs as the only dark pixels, which lets the mask below use the red
  // channel alone.
  scene.camera->skyTop = scene.camera->skyBottom = Color::white();
  // Three boxes of equal size side by side, each wider than the 40 pixel text, so a repeated glyph
  // would land at the same offset within its own box.
  TextOverlay a("分", {0, 0, 60, 60}, 40), b("数", {60, 0, 60, 60}, 40), c("继", {120, 0, 60, 60}, 40);
  scene.system->addOverlay(&a);
  scene.system->addOverlay(&b);
  scene.system->addOverlay(&c);
  const Image image = scene.shot();
  // Flattens one 60 x 60 box, starting at column x0, into 3600 ink flags in row order. Positions
  // are relative to the box, so two boxes showing the same placeholder would compare equal.
  const auto mask = [&](int x0) {
    std::vector<bool> m;
    for (int y = 0; y < 60; ++y)
      for (int x = x0; x < x0 + 60; ++x) m.push_back(image.pixel(x, y).r < 0.5f);
    return m;
  };
  EXPECT_GT(darkPixels(image, 0, 0, 60, 60), 40);
  EXPECT_GT(darkPixels(image, 60, 0, 120, 60), 40);
  EXPECT_NE(mask(0), mask(60));
  EXPECT_NE(mask(60), mask(120));
}

TEST(Screenshot, ShapesFollowTheirObjectsTransform) {
  RenderScene scene;
  const Color sky = RenderScene::kSkyTop;
  // One flat sky colour, so the expected background does not depend on the row.
  scene.camera->skyBottom = sky;
  // A long bar turned upright.
  auto& bar = addShape(scene.engine, "Bar", {0, 0}, ShapeKind::Rectangle, kRed);
  bar.size = {4, 0.5f};
  // Upright, the bar is 0.5 wide and reaches from -2 to 2 in height. That puts (0, 1.8) inside it
  // and (1.5, 0) outside; without the turn both results would swap.
  bar.gameObject().setLocalRotation(90);
  // A child of a turned, scaled parent: local (1, 0) lands at world (4, 1) + scaled size.
  GameObject& parent = scene.engine.createObject("Parent");
  parent.setLocalPosition({4, -1, 0});
  parent.setLocalRotation(90);
  parent.setLocalScale({2, 2, 1});
  GameObject& child = scene.engine.createObject("Child", &parent);
  // The parent scales (1, 0) to (2, 0), turns it a quarter counter-clockwise to (0, 2) and then
  // moves it by (4, -1), giving (4, 1).
  child.setLocalPosition({1, 0, 0});
  auto& square = child.addComponent<ShapeRenderer>();
  square.size = {0.5f, 0.5f};  // 1 x 1 in the world after the parent's scale
  square.fillColor = kGreen;
  // Tint multiplies the fill; alpha hides.
  auto& tinted = addShape(scene.engine, "Tinted", {-4, -3}, ShapeKind::Circle, Color::white());
  tinted.color = Color::rgb(0x2040ff);
  auto& hidden = addShape(scene.engine, "Hidden", {-4, 3}, ShapeKind::Circle, Color::black());
  // The fill is black, so the disc would show plainly against the sky if alpha were ignored.
  hidden.setAlpha(0);

  const Image image = scene.shot();
  EXPECT_PIXEL(image, RenderScene::px(0), RenderScene::py(1.8f), kRed);
  EXPECT_PIXEL(image, RenderScene::px(1.5f), RenderScene::py(0), sky);  // where the unturned bar would be
  EXPECT_PIXEL(image, RenderScene::px(4), RenderScene::py(1), kGreen);
  // The scaled square covers 3.5 to 4.5 by 0.5 to 1.5. This point near its corner would be sky if
  // the parent's scale were lost, since the square would then end at 4.25.
  EXPECT_PIXEL(image, RenderScene::px(4.4f), RenderScene::py(1.4f), kGreen);
  EXPECT_PIXEL(image, RenderScene::px(4.7f), RenderScene::py(1), sky);
  EXPECT_PIXEL(image, RenderScene::px(-4), RenderScene::py(-3), Color::rgb(0x2040ff));
  EXPECT_PIXEL(image, RenderScene::px(-4), RenderScene::py(3), sky);
}

TEST(Screenshot, LineStripsOutlinesAndRoundedCorners) {
  RenderScene scene;
  const Color sky = RenderScene::kSkyTop;
  scene.camera->skyBottom = sky;
  auto& bone = addShape(scene.engine, "Bone", {0, 0}, ShapeKind::LineStrip, Color::black());
  bone.points = {{-2, -1}, {2, -1}, {2, -3}};
  bone.lineWidth = 0.5f;  // 12 pixels
  auto& crate = addShape(scene.engine, "Crate", {-4, 2}, ShapeKind::Rectangle, kRed);
  crate.size = {2, 2};
  crate.outlineWidth = 0.25f;
  crate.outlineColor = Color::rgb(0x401010);
  auto& card = addShape(scene.engine, "Card", {3, 2}, ShapeKind::RoundedRectangle, kGreen);
  card.size = {3, 2};
  card.cornerRadius = 0.5f;

  const Image image = scene.shot();
  EXPECT_PIXEL(image, RenderScene::px(0), RenderScene::py(-1), Color::black());
  // Half the line width is 0.25, so the strip's lower edge is at -1.25: -1.2 is still ink and -1.4
  // is sky.
  EXPECT_PIXEL(image, RenderScene::px(0), RenderScene::py(-1.2f), Color::black());
  EXPECT_PIXEL(image, RenderScene::px(0), RenderScene::py(-1.4f), sky);
  EXPECT_PIXEL(image, RenderScene::px(2), RenderScene::py(-2), Color::black());
  // Round cap past the start of the strip.
  EXPECT_PIXEL(image, RenderScene::px(-2.15f), RenderScene::py(-1), Color::black());
  EXPECT_PIXEL(image, RenderScene::px(-4), RenderScene::py(2), kRed);
  // World -5 is exactly the crate's left edge, and the sampled pixel centre falls half a pixel
  // inside it, within the 6 pixel outline.
  EXPECT_PIXEL(image, RenderScene::px(-5), RenderScene::py(2), Color::rgb(0x401010));
  EXPECT_PIXEL(image, RenderScene::px(3), RenderScene::py(2), kGreen);
  EXPECT_PIXEL(image, RenderScene::px(1.6f), RenderScene::py(2), kGreen);    // straight left edge
  // The corner's arc is centred at (2, 2.5) with radius 0.5. This point is about 0.64 away from
  // that centre, so it is outside the arc although still inside the card's bounding box.
  EXPECT_PIXEL(image, RenderScene::px(1.55f), RenderScene::py(2.95f), sky);  // cut off by the rounded corner
}

TEST(Screenshot, HillsScrollSlowerThanTheCamera) {
  RenderScene scene;
  const Color hill = Color::rgb(0x406040);
  auto& hills = scene.engine.createObject("Hills").addComponent<ParallaxHills>();
  hills.layers = {{hill, 0.25f, -1, 1.5f, 8, 0}};
  // The foot line of the layer, scanned down a column.
  const auto topOfHill = [&](const Image& image, int x) {
    for (int y = 0; y < image.height; ++y)
      if (near(image.pixel(x, y), hill)) return y;
    return -1;
  };
  const Image before = scene.shot();
  scene.camera->gameObject().setLocalPosition({4, 0, 0});  // 96 pixels of camera movement
  const Image after = scene.shot();
  // The layer moved a quarter of that: 24 pixels.
  int matched = 0;
  // Twelve columns, 40 to 260. Starting at 40 keeps x - 24 inside the image.
  for (int x = 40; x < 280; x += 20) {
    const int expected = topOfHill(before, x);
    // Stops on a column without a hill; otherwise a -1 in both images would count as a match.
    ASSERT_GE(expected, 0);
    // One pixel of slack absorbs the rounding of the hill's edge to whole rows.
    if (std::abs(topOfHill(after, x - 24) - expected) <= 1) ++matched;
  }
  EXPECT_EQ(matched, 12);
}

TEST(Screenshot, HillLayersLeaveNoGapsBetweenThem) {
  RenderScene scene;
  const Color sky = Color::rgb(0xff00ff);
  scene.camera->skyTop = scene.camera->skyBottom = sky;
  scene.engine.createObject("Hills").addComponent<ParallaxHills>();  // the three default layers
  // 3.3 and 17.9 units are 79.2 and 429.6 pixels, so the layers are also drawn at offsets that
  // fall between pixels.
  for (float x : {0.0f, 3.3f, 17.9f}) {
    scene.camera->gameObject().setLocalPosition({x, 0, 0});
    const Image image = scene.shot();
    int gaps = 0;
    for (int col = 0; col < image.width; ++col) {
      // Sky is expected above the first hill pixel of a column. From there down to the last row
      // each sky pixel counts as a gap, so the hills must also reach the bottom of the image.
      bool inHills = false;
      for (int y = 0; y < image.height; ++y) {
        const bool skyHere = near(image.pixel(col, y), sky);
        if (!skyHere)
          inHills = true;
        else if (inHills)
          ++gaps;
      }
    }
    EXPECT_EQ(gaps, 0) << "camera at x " << x;
  }
}

TEST(Screenshot, WithoutRenderSystemIsAClearError) {
  Engine engine;
  auto image = renderOffscreen(engine);
  ASSERT_FALSE(image.ok());
  EXPECT_NE(image.error().find("no render system"), std::string::npos);
}

TEST(Screenshot, UnwritablePngIsAClearError) {
  Image image;
  image.width = image.height = 2;
  // 2 x 2 pixels of four bytes each: the buffer fits the size, which leaves the path as the reason
  // for failing.
  image.rgba.assign(16, 255);
  auto r = writePng(image, "/nonexistent-folder/shot.png");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("/nonexistent-folder/shot.png"), std::string::npos);
  // Three bytes cannot hold the 16 that a 2 x 2 image needs, and writePng has to refuse the
  // mismatch.
  image.rgba.resize(3);
  EXPECT_FALSE(writePng(image, "shots/bad.png").ok());
}

}  // namespace
}  // namespace engine::test
