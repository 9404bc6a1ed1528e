// The window's settings across a restart: fullscreen and the windowed size are written to the store
// under the engine's own keys and open the next window the same way; values that cannot be used
// are named in the log and leave the defaults.
#include "platform/runtime/window_settings.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/render/sdl/window.hpp"
#include "tests/desktop/desktop_process.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/scratch_folder.hpp"

using namespace engine;

namespace {

class Settings : public ::testing::Test {
 protected:
  void SetUp() override { SDL_setenv("SDL_VIDEODRIVER", "dummy", 1); }
  std::unique_ptr<PrefStore> store() {
    auto opened = PrefStore::open(dir.path() / "prefs.sqlite");
    EXPECT_TRUE(opened.ok()) << opened.error();
    return opened ? std::move(*opened) : nullptr;
  }
  ScratchFolder dir{"stickdrive-settings"};
};

TEST_F(Settings, FullscreenAndTheWindowedSizeComeBackAfterARestart) {
  const WindowSettings defaults;
  {
    auto prefs = store();
    EXPECT_EQ(WindowSettings::load(*prefs, defaults), defaults);
    auto window = Window::open({});
    if (!window) GTEST_SKIP() << window.error();
    (*window)->setWindowedSize(900, 600);
    (*window)->setFullscreen(true);
    const WindowSettings now = WindowSettings::of(**window);
    EXPECT_TRUE(now.fullscreen);
    EXPECT_EQ(now.width, 900);
    EXPECT_EQ(now.height, 600);
    now.save(*prefs);
    ASSERT_TRUE(prefs->close().ok());
  }
  auto prefs = store();
  const WindowSettings restored = WindowSettings::load(*prefs, defaults);
  EXPECT_TRUE(restored.fullscreen);
  EXPECT_EQ(restored.width, 900);
  EXPECT_EQ(restored.height, 600);
  // The game's own keys are untouched by them.
  EXPECT_EQ(prefs->getInt("分数", -1), -1);

  WindowOptions options;
  options.width = restored.width;
  options.height = restored.height;
  options.fullscreen = restored.fullscreen;
  auto window = Window::open(options);
  ASSERT_TRUE(window.ok()) << window.error();
  EXPECT_TRUE((*window)->fullscreen());
  EXPECT_EQ((*window)->windowedSize(), (Vec2{900, 600}));
  window->reset();
  // Out of fullscreen the window has the player's size.
  options.fullscreen = false;
  auto windowed = Window::open(options);
  ASSERT_TRUE(windowed.ok()) << windowed.error();
  EXPECT_EQ((*windowed)->windowSize(), (Vec2{900, 600}));
}

TEST_F(Settings, StoredValuesThatCannotBeUsedKeepTheDefaultsAndAreNamed) {
  const struct {
    int fullscreen, width, height;
    bool fullscreenKept;
    bool sizeKept;
  } cases[] = {
      {7, 800, 600, false, true},    // fullscreen neither 0 nor 1
      {1, 100, 600, true, false},    // too narrow
      {0, 800, 99999, true, false},  // too tall
      {0, -5, -5, true, false},      // negative
  };
  for (const auto& c : cases) {
    auto prefs = store();
    prefs->setInt(WindowSettings::kFullscreenKey, c.fullscreen);
    prefs->setInt(WindowSettings::kWidthKey, c.width);
    prefs->setInt(WindowSettings::kHeightKey, c.height);
    LogCapture log;
    const WindowSettings defaults;
    const WindowSettings s = WindowSettings::load(*prefs, defaults);
    EXPECT_EQ(s.fullscreen, c.fullscreenKept ? c.fullscreen == 1 : defaults.fullscreen);
    EXPECT_EQ(s.width, c.sizeKept ? c.width : defaults.width);
    EXPECT_EQ(s.height, c.sizeKept ? c.height : defaults.height);
    EXPECT_TRUE(log.contains(c.fullscreenKept ? WindowSettings::kWidthKey : WindowSettings::kFullscreenKey));
    EXPECT_TRUE(prefs->close().ok());
  }
}

}  // namespace
