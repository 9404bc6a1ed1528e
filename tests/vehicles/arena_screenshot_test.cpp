// What a killer run looks like: a stickman hit with its bones flashing, a bomb going off under the
// vehicle, and the killer win panel over the frozen arena. With STICKDRIVE_SCREENSHOT_DIR set, the
// pictures are written there as PNG files to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/render/image.hpp"
#include "platform/render/sdl/screenshot.hpp"
#include "tests/vehicles/arena_content.hpp"

using namespace arenatest;

namespace {

engine::Image shoot(GameHarness& h, const char* file) {
  auto image = engine::renderOffscreen(h.engine());
  EXPECT_TRUE(image.ok()) << image.error();
  if (!image.ok()) return engine::Image();
  if (const char* dir = std::getenv("STICKDRIVE_SCREENSHOT_DIR")) {
    EXPECT_TRUE(engine::writePng(*image, std::filesystem::path(dir) / file).ok());
  }
  return *image;
}

int countPixels(const engine::Image& image, const std::function<bool(engine::Color)>& wanted) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) n += wanted(image.pixel(x, y)) ? 1 : 0;
  return n;
}

bool boneWhite(engine::Color c) {
  return c.r > 0.93f && c.g > 0.93f && c.b > 0.93f;
}
bool boneRed(engine::Color c) {
  return c.r > 0.9f && c.g < 0.05f && c.b < 0.05f;
}
// The pale orange and yellow of fire (the barrel's hazard yellow and the coin icon have no blue).
bool fiery(engine::Color c) {
  return c.r > 0.95f && c.g > 0.55f && c.b > 0.2f && c.b < 0.8f;
}

TEST(ArenaScreenshots, AStickmanHitShowsItsBonesRedThenWhite) {
  ArenaOptions options;
  options.pieces = {piece("Enemies/stickman", 7, 0, "enemy"), piece("Enemies/stickmanswing", 12, 0, "gallows")};
  ArenaContent content(options);
  auto h = startArena(content, GameMode::Killer, 0);
  h->run("frames 20");
  const engine::Image before = shoot(*h, "arena_stickmen.png");
  h->run("contact enemy playervip0\ncontact gallows/man playervip0\nframes 4");
  const engine::Image hit = shoot(*h, "arena_stickman_hit.png");
  EXPECT_GT(countPixels(hit, boneWhite), countPixels(before, boneWhite) + 150) << "white bones over the limbs";
  h->run("frames 10");
  const engine::Image red = shoot(*h, "arena_stickman_bones_red.png");
  EXPECT_GT(countPixels(red, boneRed), 150) << "the bones turn red";
  h->run("frames 30");
  const engine::Image after = shoot(*h, "arena_stickman_fallen.png");
  EXPECT_EQ(countPixels(after, boneRed), 0);
}

TEST(ArenaScreenshots, ABombGoesOffInFireAndSmoke) {
  ArenaOptions options;
  options.pieces = {piece("Props/bomb", 5, 0, "bomb"), piece("Props/bomb", 7, 0, "bomb2")};
  ArenaContent content(options);
  auto h = startArena(content, GameMode::Killer, 2);
  h->run("frames 20");
  const engine::Image before = shoot(*h, "arena_bombs.png");
  h->run("contact playervip2 bomb\nframes 3");
  const engine::Image blast = shoot(*h, "arena_bomb_blast.png");
  EXPECT_GT(countPixels(blast, fiery), countPixels(before, fiery) + 3000);
  EXPECT_LT(arenaVehicle(*h)->knockBackBody->velocity().x, -10) << "and throws the vehicle back";
}

TEST(ArenaScreenshots, TheKillerWinPanelOverTheFrozenArena) {
  ArenaOptions options;
  options.pieces = {piece("Enemies/stickman", 7, 0, "enemy"), piece("Props/coin", 4, 1.2f, "gold")};
  ArenaContent content(options);
  auto h = startArena(content, GameMode::Killer, 4);
  h->run("pref set-int Scorekill 120\npref set-int 硬币 300");
  h->run(
      "contact playervip4 gold\ncontact enemy playervip4\ncontact enemy playervip4\ncontact playervip4 Flag\nframes "
      "100");
  ASSERT_TRUE(h->active("Canvas/PanelWinGame"));
  const engine::Image win = shoot(*h, "arena_killer_win.png");
  // The card in the middle of a dimmed arena.
  const engine::Color centre = win.pixel(640 - 380, 380);
  EXPECT_GT(centre.r + centre.g + centre.b, 2.8f) << "the card";
  const engine::Color corner = win.pixel(20, 700);
  EXPECT_LT(corner.r + corner.g + corner.b, 1.6f) << "the dimmed game";
  // Two touches hit the stickman; the gun's first shot comes after the flag and counts no more: 2 hits,
  // 2 coins and the 100.
  EXPECT_EQ(text(*h, "Canvas/PanelWinGame/panelimg/txtXCoinbonus"), "104");
}

}  // namespace
