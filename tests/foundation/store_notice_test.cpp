// A damaged preference file set aside is told to the player once on screen, in the game's words:
// found at start (the progress starts afresh) or while playing (the progress went into a fresh file).
// The notice lies over the HUD's top band only, and goes by real time, so a paused game sees it end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/sdl/screenshot.hpp"
#include "platform/runtime/screen_notice.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using nlohmann::json;

constexpr const char* kDamagedAtStart = "存档文件已损坏，已另存备份并重新开始";
constexpr const char* kDamagedWhilePlaying = "存档文件已损坏，已另存备份，进度已存入新文件";

std::vector<std::string> notices(const GameHarness& h) {
  std::vector<std::string> texts;
  for (const json& e : h.events())
    if (e.value("event", "") == "notice") texts.push_back(e.value("text", ""));
  return texts;
}

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive; empty while x1 < x0
  bool empty() const { return x1 < x0; }
};

// Where two pictures of one size differ visibly.
Box changedArea(const engine::Image& a, const engine::Image& b) {
  Box box;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const engine::Color p = a.pixel(x, y), q = b.pixel(x, y);
      if (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) <= 0.06f) continue;
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
  return box;
}

TEST(StoreNotice, ADamagedFileFoundAtStartShowsOnceOverThePausedLevelAndIsGoneTenSecondsLater) {
  ScratchFolder scratch("notice-at-start");
  const auto data = scratch.path() / "data";
  std::filesystem::create_directories(data);
  std::ofstream(data / "prefs.sqlite") << "coins=5\nscore=3\n";
  GameHarness::Settings settings;
  settings.dataDir = data;
  GameHarness h(settings);
  h.run("load lv1\nframes 30\nclick HUD/btnPause\nframes 60");  // the pause panel has popped in
  ASSERT_EQ(h.engine().timeScale(), 0) << "the level is paused";
  EXPECT_EQ(notices(h), std::vector<std::string>{kDamagedAtStart});
  const json shown = h.value("print notice");
  ASSERT_TRUE(shown.is_object()) << shown;
  EXPECT_EQ(shown["text"], kDamagedAtStart);
  EXPECT_GT(shown["secondsLeft"].get<double>(), 4);

  struct Size {
    int width, height;
  };
  std::vector<engine::Image> withNotice;
  for (Size s : {Size{1280, 720}, Size{320, 200}}) {
    auto shot = engine::renderOffscreen(h.engine(), s.width, s.height);
    if (!shot.ok()) GTEST_SKIP() << "no software renderer here: " << shot.error();
    withNotice.push_back(std::move(shot).value());
  }

  // Ten seconds of real time with the game paused throughout: the notice has faded out and ended.
  h.run("frames 600");
  EXPECT_EQ(h.engine().timeScale(), 0);
  EXPECT_TRUE(h.value("print notice").is_null());
  EXPECT_EQ(notices(h).size(), 1u) << "shown once, not every frame";

  int i = 0;
  for (Size s : {Size{1280, 720}, Size{320, 200}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    auto later = engine::renderOffscreen(h.engine(), s.width, s.height);
    ASSERT_TRUE(later.ok()) << later.error();
    // The world stands still: the notice is all that tells the two pictures apart, and it keeps to
    // the top band between the score and the pause button, clear of the pedals.
    const Box changed = changedArea(withNotice[i++], *later);
    ASSERT_FALSE(changed.empty()) << "the notice was on screen, and is gone 10 s later";
    EXPECT_GE(changed.x0, 0.2 * s.width);
    EXPECT_LE(changed.x1, 0.8 * s.width);
    EXPECT_LE(changed.y1, 0.2 * s.height);
    EXPECT_GT(changed.x1 - changed.x0, 0.3 * s.width) << "a readable line, not a speck";
  }

  // The next start finds a healthy store: nothing to tell.
  h.clearEvents();
  h.restart();
  h.run("load menu\nframes 30");
  EXPECT_TRUE(notices(h).empty());
}

TEST(StoreNotice, ADamagedFileFoundWhilePlayingReachesTheScreenOnceAndNothingIsLost) {
  GameHarness h;
  h.run("load menu\nframes 5\npref set-int 硬币 250\nframes 1");
  ASSERT_TRUE(h.runtime().prefs().flush().ok());
  h.clearEvents();

  // Another program deletes the file under the game: the next write sets its log aside and writes
  // everything into a fresh file.
  std::filesystem::remove(h.dataDir() / "prefs.sqlite");
  h.run("pref set-int 分数 4\nframes 1");
  ASSERT_TRUE(h.runtime().prefs().flush().ok());
  h.run("frames 1");
  EXPECT_EQ(notices(h), std::vector<std::string>{kDamagedWhilePlaying});
  EXPECT_EQ(h.value("print notice")["text"], kDamagedWhilePlaying);
  h.run("load levelselect\nframes 60");
  EXPECT_EQ(h.value("print notice")["text"], kDamagedWhilePlaying) << "a scene load does not cut it short";
  EXPECT_EQ(notices(h).size(), 1u);

  h.restart();
  EXPECT_EQ(h.runtime().prefs().getInt("硬币"), 250);
  EXPECT_EQ(h.runtime().prefs().getInt("分数"), 4);
}

}  // namespace
