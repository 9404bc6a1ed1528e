// Text is rasterised once per line and size, then drawn from the cache; layout wraps and truncates.
#include <gtest/gtest.h>

#include "platform/render/null/null_renderer.hpp"
#include "platform/render/sdl/sdl_renderer.hpp"

namespace engine {
namespace {

std::unique_ptr<SdlRenderer> offscreen(SdlRenderer::Options options = {}) {
  auto r = SdlRenderer::offscreen(320, 240, options);
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
  return r.ok() ? std::move(*r) : nullptr;
}

void drawFrame(SdlRenderer& r, std::string_view text, TextStyle style) {
  r.beginFrame(Color::white());
  r.drawText(text, {10, 10, 300, 60}, style);
  r.endFrame();
}

TEST(TextCache, SameLabelFor100FramesIsRasterisedOnce) {
  auto r = offscreen();
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->fontAvailable());
  TextStyle style;
  for (int frame = 0; frame < 100; ++frame) {
    // A fading, colour-changing label stays one texture: colour is applied when drawing.
    style.color = Color{frame / 100.0f, 0, 0, 1 - frame / 200.0f};
    drawFrame(*r, "下一关", style);
  }
  EXPECT_EQ(r->textStats().rasterised, 1u);
  EXPECT_EQ(r->textStats().hits, 99u);
  drawFrame(*r, "继续", style);
  style.size = 40;
  drawFrame(*r, "继续", style);
  EXPECT_EQ(r->textStats().rasterised, 3u);
}

TEST(TextCache, LeastRecentlyUsedLinesAreEvicted) {
  SdlRenderer::Options options;
  options.textCacheEntries = 2;
  auto r = offscreen(options);
  ASSERT_TRUE(r);
  TextStyle style;
  drawFrame(*r, "分数", style);
  drawFrame(*r, "继续", style);
  drawFrame(*r, "分数", style);    // hit: 分数 is now the most recent
  drawFrame(*r, "下一关", style);  // evicts 继续
  drawFrame(*r, "分数", style);    // still cached
  EXPECT_EQ(r->textStats().rasterised, 3u);
  EXPECT_EQ(r->textStats().evicted, 1u);
  EXPECT_EQ(r->textStats().textures, 2u);
  drawFrame(*r, "继续", style);
  EXPECT_EQ(r->textStats().rasterised, 4u);
}

TEST(TextCache, MeasureWrapsAndTruncates) {
  auto r = offscreen();
  ASSERT_TRUE(r);
  TextStyle style;
  style.size = 24;
  const Vec2 one = r->measureText("继续", style);
  EXPECT_NEAR(one.x, 48, 6);  // two characters of about one em each
  EXPECT_GT(one.y, 20);
  // Chinese breaks between any two characters.
  const Vec2 wrapped = r->measureText("继续下一关继续下一关", style, 100);
  EXPECT_LE(wrapped.x, 100);
  EXPECT_GE(wrapped.y, 3 * one.y - 1);
  // Words break at spaces, a word wider than the box between letters.
  const Vec2 words = r->measureText("tap gas to go", style, 80);
  EXPECT_LE(words.x, 80);
  EXPECT_GE(words.y, 2 * one.y - 1);
  EXPECT_LE(r->measureText("Supercalifragilistic", style, 60).x, 60);
  // Newlines always break.
  EXPECT_NEAR(r->measureText("分数\n123", style).y, 2 * one.y, 1);
  // Overflow keeps one line, truncate fits the box with an ellipsis.
  style.overflow = TextOverflow::Overflow;
  EXPECT_GT(r->measureText("继续下一关继续下一关", style, 100).x, 200);
  style.overflow = TextOverflow::Truncate;
  const Vec2 cut = r->measureText("继续下一关继续下一关", style, 100);
  EXPECT_LE(cut.x, 100);
  EXPECT_GT(cut.x, 60);
  EXPECT_NEAR(cut.y, one.y, 1);
}

TEST(TextCache, OddInputDrawsNothingAndDoesNotFail) {
  auto r = offscreen();
  ASSERT_TRUE(r);
  TextStyle style;
  r->beginFrame(Color::white());
  r->drawText("", {0, 0, 100, 100}, style);
  r->drawText("\xff\xfe broken utf-8 \xe4\xb8", {0, 0, 100, 100}, style);
  style.size = std::nanf("");
  r->drawText("分数", {0, 0, 100, 100}, style);
  style.size = 1e9f;
  r->drawText("分数", {0, 0, 100, 100}, style);  // clamped to a sane size
  r->endFrame();
  EXPECT_EQ(r->measureText("", style), (Vec2{0, 0}));
}

TEST(TextCache, MissingFontIsReportedAndTextStillMeasures) {
  SdlRenderer::Options options;
  options.fontPath = "/nonexistent/font.ttc";
  auto r = offscreen(options);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->fontAvailable());
  TextStyle style;
  drawFrame(*r, "分数", style);
  EXPECT_EQ(r->textStats().rasterised, 0u);
  EXPECT_GT(r->measureText("分数", style).x, 0);
}

TEST(NullRendererText, EstimatesSizesForHeadlessLayout) {
  // Headless runs lay out the UI with these: wide characters one em, others half, lines 1.25 em.
  NullRenderer r;
  TextStyle style;
  style.size = 20;
  EXPECT_EQ(r.measureText("分数", style), (Vec2{40, 25}));
  EXPECT_EQ(r.measureText("ab 1", style), (Vec2{40, 25}));
  EXPECT_EQ(r.measureText("分数\n1", style), (Vec2{40, 50}));
  EXPECT_EQ(r.measureText("继续下一关", style, 45), (Vec2{40, 75}));
  style.overflow = TextOverflow::Truncate;
  EXPECT_EQ(r.measureText("继续下一关", style, 45), (Vec2{45, 25}));
  EXPECT_EQ(r.measureText("", style), (Vec2{0, 0}));
}

}  // namespace
}  // namespace engine
