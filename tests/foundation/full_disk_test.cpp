// A full disk from play to quit to the next start, in the whole game: while writes fail the player
// is told on screen and keeps playing from memory; quitting says what could not be written; the
// next start, with room again, opens what was last written and plays on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/full_disk_vfs.hpp"
#include "tests/support/game_harness.hpp"

namespace {

constexpr const char* kCannotSave = "进度暂时无法保存（磁盘可能已满）";

int noticesSaying(const GameHarness& h, const std::string& text) {
  int n = 0;
  for (const auto& e : h.events())
    if (e.value("event", "") == "notice" && e.value("text", "") == text) ++n;
  return n;
}

TEST(FullDisk, IsToldOnScreenWhilePlayingSaidAtQuitAndTheNextStartPlaysOn) {
  FullDiskVfs vfs;
  ScratchFolder scratch("full-disk-game");
  GameHarness::Settings settings;
  settings.dataDir = scratch / "data";
  {
    GameHarness h(settings);
    h.run("load levelselect\npref set-int 硬币 1041\nframes 2");
    ASSERT_TRUE(h.runtime().prefs().flush().ok());
    EXPECT_EQ(noticesSaying(h, kCannotSave), 0);

    vfs.full = true;
    h.run("pref set-int 硬币 1120");
    // The writer finds the disk full within a few of its tries; the game plays on meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (noticesSaying(h, kCannotSave) == 0 && std::chrono::steady_clock::now() < deadline) {
      h.run("frames 1");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(noticesSaying(h, kCannotSave), 1);
    EXPECT_EQ(h.value("print notice")["text"], kCannotSave);
    EXPECT_EQ(h.value("print pref-int 硬币"), 1120) << "play goes on from memory";

    auto closed = h.runtime().close();
    ASSERT_FALSE(closed.ok()) << "quitting says what was not written";
    EXPECT_NE(closed.error().find("is lost"), std::string::npos) << closed.error();
  }
  vfs.full = false;
  GameHarness next(settings);
  EXPECT_EQ(next.value("print pref-int 硬币"), 1041) << "the last coins that were written";
  next.run("load levelselect\npref set-int 硬币 1050\nframes 30");
  EXPECT_EQ(noticesSaying(next, kCannotSave), 0);
  ASSERT_TRUE(next.runtime().prefs().flush().ok());
}

}  // namespace
