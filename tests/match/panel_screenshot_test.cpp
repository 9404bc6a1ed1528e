// Each shared panel drawn over a small world, paused, once its pop-in is over: the game behind it
// is dimmed and the card sits in the middle at full size. With STICKDRIVE_SCREENSHOT_DIR set, the
// pictures are written there as PNG files to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "match/panel_set.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sdl/screenshot.hpp"
#include "tests/match/match_content.hpp"

using namespace matchtest;

namespace {

const char* kWorld = R"({"objects": [
  {"name": "Main Camera", "position": [0, 1.5, -10],
   "components": [{"type": "Camera", "orthographicSize": 5, "skyTop": "#4fb3f6", "skyBottom": "#e3f6ff"}]},
  {"name": "Hills", "components": [{"type": "ParallaxHills", "sortingOrder": -100, "layers": [
    {"color": "#bfe0c4", "parallax": 0.1, "baseline": 0.5, "amplitude": 1.6, "wavelength": 20, "seed": 0},
    {"color": "#8fc79a", "parallax": 0.25, "baseline": -1.2, "amplitude": 1.1, "wavelength": 12, "seed": 4}]}]},
  {"name": "Ground", "components": [{"type": "ShapeRenderer", "kind": "terrain", "bottom": -10,
    "points": [[-14, -2], [-6, -1.6], [0, -2.2], [6, -1.4], [14, -2]],
    "fillColor": "#8a5a34", "grassColor": "#5fb53a", "grassThickness": 0.35}]},
  {"name": "Crate", "position": [3, -1.1], "components": [{"type": "ShapeRenderer", "kind": "rectangle",
    "size": [1.2, 1.2], "fillColor": "#c98b47", "outlineColor": "#6e4520", "outlineWidth": 0.08}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Init", "components": [{"type": "InitScripts"}]}]})";

struct Shot {
  const char* file;
  std::function<engine::GameObject*(PanelSet&)> configure;
  float cardWidth;  // canvas units; the layout is made for 1280 × 720, so one unit is one pixel here
};

bool near(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f;
}

float brightness(engine::Color c) {
  return (c.r + c.g + c.b) / 3;
}

TEST(PanelScreenshots, EachPanelIsACentredCardOverTheDimmedGame) {
  ContentFolder content{"match"};
  content.copyFromGame("resources/Canvas.json");
  content.scene("world", kWorld);
  auto h = startGame(content, "world");
  PanelSet* panels = PanelSet::findOrCreate();
  ASSERT_NE(panels, nullptr);

  auto bare = engine::renderOffscreen(h->engine());
  ASSERT_TRUE(bare.ok()) << bare.error();
  const char* dir = std::getenv("STICKDRIVE_SCREENSHOT_DIR");

  const Shot shots[] = {
      {"panel_win.png", [](PanelSet& p) { return p.configureSurvivalWin([] {}, [] {}, "8"); }, 640},
      {"panel_fail.png", [](PanelSet& p) { return p.configureFail([] {}, [] {}); }, 640},
      {"panel_pause.png", [](PanelSet& p) { return p.configurePause([] {}, [] {}, [] {}); }, 660},
      {"panel_killer_win.png",
       [](PanelSet& p) {
         return p.configureKillerWin([] {}, [] {}, [] {}, {"57", "24", "9", "4", "130"});
       },
       800},
      {"panel_rewarded.png", [](PanelSet& p) { return p.configureRewardNotice("260"); }, 540},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.file);
    h->engine().setTimeScale(0);
    engine::GameObject* panel = s.configure(*panels);
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    h->run("frames 40");
    auto image = engine::renderOffscreen(h->engine());
    ASSERT_TRUE(image.ok()) << image.error();
    if (dir) {
      ASSERT_TRUE(engine::writePng(*image, std::filesystem::path(dir) / s.file).ok());
    }

    // The world behind is dimmed, top to bottom.
    for (auto [x, y] : {std::pair{20, 20}, std::pair{1260, 700}})
      EXPECT_LT(brightness(image->pixel(x, y)), 0.55f * brightness(bare->pixel(x, y))) << x << "," << y;
    // Just inside the card's left edge, halfway down: the card itself.
    const int inside = static_cast<int>(640 - s.cardWidth / 2 + 14);
    EXPECT_TRUE(near(image->pixel(inside, 380), engine::Color::rgb(0xfffaf0))) << inside;
    // Just outside it: the dimmed game.
    EXPECT_LT(brightness(image->pixel(inside - 40, 380)), 0.6f);
    panel->setActive(false);
  }
}

TEST(PanelScreenshots, TheTallestCardFitsAWidePhoneScreen) {
  ContentFolder content{"match"};
  content.copyFromGame("resources/Canvas.json");
  content.scene("world", kWorld);
  auto h = startGame(content, "world");
  PanelSet* panels = PanelSet::findOrCreate();
  ASSERT_NE(panels, nullptr);
  h->engine().setTimeScale(0);
  engine::GameObject* panel = panels->configureKillerWin([] {}, [] {}, [] {}, {"57", "24", "9", "4", "130"});
  panel->setActive(true);
  h->run("frames 40");
  // 19.5 : 9: matching width and height half each, one canvas unit is about 1.66 pixels.
  const int width = 2340, height = 1080;
  auto image = engine::renderOffscreen(h->engine(), width, height);
  ASSERT_TRUE(image.ok()) << image.error();
  if (const char* dir = std::getenv("STICKDRIVE_SCREENSHOT_DIR")) {
    ASSERT_TRUE(engine::writePng(*image, std::filesystem::path(dir) / "panel_killer_win_wide.png").ok());
  }
  const float unit = std::sqrt((width / 1280.0f) * (height / 720.0f));
  const engine::Color card = engine::Color::rgb(0xfffaf0);
  // Inside the card just below its header and just above its bottom edge.
  const int x = static_cast<int>(width / 2 - (800 / 2 - 14) * unit);
  EXPECT_TRUE(near(image->pixel(x, static_cast<int>(height / 2 - (590 / 2 - 130) * unit)), card));
  EXPECT_TRUE(near(image->pixel(x, static_cast<int>(height / 2 + (590 / 2 - 8) * unit)), card));
  EXPECT_LT(brightness(image->pixel(x, 4)), 0.6f) << "the card stays clear of the top edge";
}

}  // namespace
