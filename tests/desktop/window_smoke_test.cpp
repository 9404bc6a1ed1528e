// The real windowed game under a virtual X server: the mouse starts a survival run through the
// menu, the mode panel and the garage, the Left key drives for a few seconds, and the game's own log
// and its own screenshots of the window (F12) show the level, the vehicle gone forward and the HUD;
// and the mouse makes a level in the editor and test-drives it.
// Where no X server can start, the test says so and is skipped (CTest counts it as skipped).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <regex>
#include <thread>

#include "tests/desktop/desktop_process.hpp"
#include "tests/support/scratch_folder.hpp"

using namespace desktoptest;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Shot {
  std::string file;
  std::string scene;
  float viewX = 0;
};

// The game's log lines for its F12 screenshots.
std::vector<Shot> shotsIn(const std::string& log) {
  static const std::regex line(R"(screenshot saved to (\S+) \(scene (\S+), view at x (-?[0-9.]+), y -?[0-9.]+\))");
  std::vector<Shot> shots;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    shots.push_back({(*it)[1], (*it)[2], std::stof((*it)[3])});
  return shots;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool loaded() const { return width > 0; }
  // The mean colour of a square of the picture.
  std::array<float, 3> mean(int cx, int cy, int half) const {
    std::array<float, 3> sum{};
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        for (int c = 0; c < 3; ++c) sum[c] += rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c];
        ++n;
      }
    for (float& s : sum) s /= static_cast<float>(std::max(n, 1));
    return sum;
  }
};

Picture load(const std::string& file) {
  Picture p;
  int channels = 0;
  if (unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3)) {
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
  }
  return p;
}

class WindowSmoke : public ::testing::Test {
 protected:
  // Starts Xvfb on a display it picks itself; empty when it cannot start.
  std::string startX() {
    int fds[2];
    if (::pipe(fds) != 0) return "";
    xserver = std::make_unique<Background>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
        std::map<std::string, std::string>{{"XDG_CACHE_HOME", cache}}, dir.path() / "xvfb.txt", fds[1]);
    ::close(fds[1]);
    std::string display;
    pollfd wait{fds[0], POLLIN, 0};
    char buffer[32];
    while (::poll(&wait, 1, 10000) > 0) {
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      display.append(buffer, static_cast<std::size_t>(n));
      if (display.find('\n') != std::string::npos) break;
    }
    ::close(fds[0]);
    while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
    return display.empty() ? "" : ":" + display;
  }
  CommandResult xdotool(const std::string& args) { return run("DISPLAY=" + display + " xdotool " + args); }
  void click(int x, int y) {
    ASSERT_EQ(xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1").status, 0);
  }
  std::string log() { return readFile(data / "stickdrive.log"); }
  // F12, then waits for the game's log line of the screenshot: the window is drawing frames and
  // reading keys. The first frames may take seconds (OpenGL compiling its shaders on a busy machine).
  bool screenshot(std::chrono::milliseconds timeout) {
    const std::size_t before = shotsIn(log()).size();
    if (xdotool("key F12").status != 0) return false;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (shotsIn(log()).size() > before) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // Waits until the log holds `text`, at most `timeout`.
  bool awaitLog(const std::string& text, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  ScratchFolder dir{"stickdrive-window"};
  fs::path data = dir.path() / "data";
  // OpenGL (Mesa) keeps compiled shaders in the user's cache folder: the X server and the game get
  // the test's own, so that a test run leaves nothing in the home folder.
  std::string cache = (dir.path() / "cache").string();
  std::string display;
  std::unique_ptr<Background> xserver;
};

TEST_F(WindowSmoke, AMouseAndKeyboardPlayerStartsASurvivalRunAndDrivesIt) {
  if (!onPath("Xvfb") || !onPath("xdotool"))
    GTEST_SKIP() << "Xvfb and xdotool are not installed (tools/setup.sh installs them)";
  display = startX();
  if (display.empty()) GTEST_SKIP() << "the X server cannot start here: " << readFile(dir.path() / "xvfb.txt");

  Background game({STICKDRIVE_BINARY, "--data-dir", data.string(), "--seed", "1", "--size", "1280x720"},
                  {{"DISPLAY", display}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_CACHE_HOME", cache}},
                  dir.path() / "game.txt");
  ASSERT_TRUE(game.started());
  const auto window = xdotool("search --sync --limit 1 --name '^stickdrive$'");
  ASSERT_EQ(window.status, 0) << "the game opened no window: " << readFile(dir.path() / "game.txt");
  ASSERT_TRUE(awaitLog("OnLevelWasLoaded: menu", 10s)) << log();
  ASSERT_TRUE(screenshot(30s)) << "the menu draws no frames: " << log();
  std::this_thread::sleep_for(700ms);  // the menu's first frames

  // The window fills the 1280 x 720 screen: the start button, the survival tile, the garage's play.
  click(640, 370);
  ASSERT_TRUE(screenshot(10s)) << log();
  std::this_thread::sleep_for(700ms);  // the mode panel pops in
  click(300, 400);
  ASSERT_TRUE(awaitLog("OnLevelWasLoaded: seleclvehice", 10s)) << log();
  std::this_thread::sleep_for(700ms);
  click(640, 650);
  ASSERT_TRUE(awaitLog("OnLevelWasLoaded: lv", 10s)) << log();
  std::this_thread::sleep_for(1s);  // the vehicle settles on its wheels

  ASSERT_TRUE(screenshot(5s)) << log();
  ASSERT_EQ(xdotool("keydown Left").status, 0);
  std::this_thread::sleep_for(3s);
  ASSERT_EQ(xdotool("keyup Left").status, 0);
  ASSERT_TRUE(screenshot(5s)) << log();

  // A polite end, as a desktop's "close" would be.
  EXPECT_EQ(game.stop(SIGTERM, 10s), std::optional<int>(0)) << readFile(dir.path() / "game.txt");

  std::vector<Shot> shots = shotsIn(log());
  std::erase_if(shots, [](const Shot& shot) { return shot.scene == "menu"; });
  ASSERT_EQ(shots.size(), 2u) << log();
  EXPECT_EQ(shots[0].scene.rfind("lv", 0), 0u);
  EXPECT_EQ(shots[1].scene, shots[0].scene) << "still in the level it started";
  // The camera follows the vehicle: three seconds of gas take it well forward.
  EXPECT_GT(shots[1].viewX - shots[0].viewX, 5.0f) << log();

  const Picture picture = load(shots[1].file);
  ASSERT_TRUE(picture.loaded()) << shots[1].file;
  EXPECT_EQ(picture.width, 1280);
  EXPECT_EQ(picture.height, 720);
  // The HUD over the level: the round pause button top right, a light face with two dark bars, and
  // the score box top left, darker than the sky below the run's clock at the top in the middle.
  auto brightness = [](const std::array<float, 3>& c) { return (c[0] + c[1] + c[2]) / 3; };
  const float face = brightness(picture.mean(1212, 40, 3)), bar = brightness(picture.mean(1203, 62, 2));
  const float sky = brightness(picture.mean(640, 130, 6)), scoreBox = brightness(picture.mean(150, 82, 5));
  EXPECT_GT(face, 200) << "no pause button top right";
  EXPECT_LT(bar, face - 80) << "no pause bars on the button";
  EXPECT_LT(scoreBox, sky - 20) << "no score box top left";
}

// The editor in the real window: the mouse opens it from the main menu, selects a hill and drags its
// height handle (the road rises under the handle in the game's own screenshots), draws a freehand
// stretch with the pen, saves, test-drives the level and comes back from the pause panel to the same
// view and selection.
TEST_F(WindowSmoke, TheEditorTakesADraggedHillAFreehandStrokeAndATestDrive) {
  if (!onPath("Xvfb") || !onPath("xdotool"))
    GTEST_SKIP() << "Xvfb and xdotool are not installed (tools/setup.sh installs them)";
  display = startX();
  if (display.empty()) GTEST_SKIP() << "the X server cannot start here: " << readFile(dir.path() / "xvfb.txt");

  Background game({STICKDRIVE_BINARY, "--data-dir", data.string(), "--seed", "1", "--size", "1280x720"},
                  {{"DISPLAY", display}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_CACHE_HOME", cache}},
                  dir.path() / "game.txt");
  ASSERT_TRUE(game.started());
  ASSERT_EQ(xdotool("search --sync --limit 1 --name '^stickdrive$'").status, 0) << readFile(dir.path() / "game.txt");
  ASSERT_TRUE(awaitLog("OnLevelWasLoaded: menu", 10s)) << log();
  std::this_thread::sleep_for(700ms);

  click(140, 60);  // "编辑器", top left of the menu
  ASSERT_TRUE(awaitLog("editor: editing mylv1", 10s)) << log();
  std::this_thread::sleep_for(500ms);
  const std::string opened = log().substr(log().find("editor: editing mylv1"));
  ASSERT_EQ(xdotool("key F12").status, 0);
  ASSERT_TRUE(awaitLog("screenshot saved to", 5s)) << log();

  // The new level's road: 20 m flat, then 40 m of hills; the view shows 60 m across from x 25, so a
  // metre is 21.3 pixels and the hills' middle (x 40, ground about 1 m up) is near (960, 383).
  click(960, 392);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(xdotool("mousemove 960 381 mousedown 1").status, 0);
  for (int y = 370; y >= 300; y -= 10) {
    ASSERT_EQ(xdotool("mousemove 960 " + std::to_string(y)).status, 0);
    std::this_thread::sleep_for(60ms);
  }
  ASSERT_EQ(xdotool("mouseup 1").status, 0);
  std::this_thread::sleep_for(400ms);
  ASSERT_EQ(xdotool("key F12").status, 0);
  const auto shotsEnd = std::chrono::steady_clock::now() + 5s;
  while (shotsIn(log()).size() < 2 && std::chrono::steady_clock::now() < shotsEnd) std::this_thread::sleep_for(50ms);

  // The pen, and a stroke across the start of the hills.
  click(709, 40);
  std::this_thread::sleep_for(200ms);
  ASSERT_EQ(xdotool("mousemove 700 430 mousedown 1").status, 0);
  for (int k = 1; k <= 10; ++k) {
    ASSERT_EQ(xdotool("mousemove " + std::to_string(700 + 20 * k) + " " + std::to_string(430 - (k % 4) * 6)).status, 0);
    std::this_thread::sleep_for(40ms);
  }
  ASSERT_EQ(xdotool("mouseup 1").status, 0);
  std::this_thread::sleep_for(300ms);
  click(709, 40);  // the pen off
  click(204, 40);  // save
  std::this_thread::sleep_for(500ms);

  // A test drive, paused and left by the home button: back in the editor as it was.
  click(1071, 40);
  ASSERT_TRUE(awaitLog("OnLevelWasLoaded: mylv1", 10s)) << log();
  std::this_thread::sleep_for(1500ms);
  ASSERT_EQ(xdotool("key Escape").status, 0);
  std::this_thread::sleep_for(800ms);
  click(768, 365);
  const auto back = std::chrono::steady_clock::now() + 10s;
  auto openings = [&] {
    const std::string all = log();
    std::size_t n = 0;
    for (auto at = all.find("editor: editing mylv1"); at != std::string::npos;
         at = all.find("editor: editing mylv1", at + 1))
      ++n;
    return n;
  };
  while (openings() < 2 && std::chrono::steady_clock::now() < back) std::this_thread::sleep_for(50ms);
  ASSERT_EQ(openings(), 2u) << log();
  EXPECT_EQ(game.stop(SIGTERM, 10s), std::optional<int>(0)) << readFile(dir.path() / "game.txt");

  const std::string all = log();
  const std::string first = opened.substr(0, opened.find('\n'));
  const std::string again = all.substr(all.rfind("editor: editing mylv1"));
  EXPECT_EQ(again.substr(0, again.find('\n')).substr(0, 40), first.substr(0, 40)) << "the same view";
  EXPECT_NE(again.find("selected feature 2"), std::string::npos) << "the drawn stretch still selected: " << again;

  const std::string saved = readFile(data / "mylevels" / "mylv1.json");
  EXPECT_NE(saved.find("\"freehand\""), std::string::npos) << saved;
  const auto shots = shotsIn(all);
  ASSERT_GE(shots.size(), 2u) << all;
  const Picture before = load(shots[0].file), after = load(shots[1].file);
  ASSERT_TRUE(before.loaded() && after.loaded());
  auto brightness = [](const std::array<float, 3>& c) { return (c[0] + c[1] + c[2]) / 3; };
  // Above the hill's old top: sky before the drag, the risen hill (earth, grass) after it.
  EXPECT_GT(brightness(before.mean(960, 335, 3)), brightness(after.mean(960, 335, 3)) + 40)
      << "the road did not rise under the handle";
}

}  // namespace
