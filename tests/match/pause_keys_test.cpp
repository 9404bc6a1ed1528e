// A level from the keyboard and a gamepad: Escape and Start pause and resume it like the pause and
// continue buttons (same reports, same time scale), the pause panel's buttons are reached with the
// arrows or the D-pad and pressed with Enter or A, B closes the panel, the pedals answer the
// triggers and A/B, and the pause keys leave a result panel alone.
#include <gtest/gtest.h>

#include "tests/vehicles/survival_content.hpp"

using namespace survivaltest;
using Strings = std::vector<std::string>;

namespace {

std::string focus(GameHarness& h) {
  const auto f = h.value("print focus");
  return f["button"].is_null() ? "" : f["button"].get<std::string>();
}
// A press and a release of a key or a pad button, each on its own frame.
std::string press(const std::string& device, const std::string& name) {
  return device + " down " + name + "\nframes 1\n" + device + " up " + name + "\nframes 1";
}

const char* kPause = "Canvas/PanePause";

TEST(PauseKeys, EscapePausesARunningLevelAndEscapeAgainResumesIt) {
  GameHarness h;
  startLevel(h);
  h.run("frames 5");
  h.clearEvents();
  h.run(press("key", "escape"));
  EXPECT_EQ(h.timeScale(), 0);
  EXPECT_TRUE(h.active(kPause));
  h.run("frames 20");  // still paused while nothing is pressed
  EXPECT_TRUE(h.active(kPause));
  h.run(press("key", "escape"));
  EXPECT_EQ(h.timeScale(), 1);
  EXPECT_FALSE(h.active(kPause));
  // Exactly the reports of the pause and continue buttons, once each: one press does one thing.
  EXPECT_EQ(h.hostMessages(), (Strings{"ClickBtnPause", "ClickbtnContinueGame"}));
}

// The pause button pressed in the first frame of a map loaded again (the shared panel set is already
// there) pauses it, and the match's own start does not close the panel again.
TEST(PauseKeys, ThePauseButtonInTheFirstFrameOfAReloadedLevelPausesIt) {
  const struct {
    const char* level;
    const char* mode;  // the main menu's mode button
  } cases[] = {{"map1", "btnKillerMode"}, {"lv1", "btnSurvivalRacingGame"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    GameHarness h;
    h.run(std::string("load menu\nframes 2\nclick MenuUI/btnPlay\nframes 2\nclick MenuUI/PanelGameMode/Card/") +
          c.mode + "\nframes 2\nload " + c.level + "\nframes 5");
    h.engine().loadScene(c.level);
    h.engine().applyRequestedSceneLoad();
    h.engine().input().push(engine::ClickEvent{"HUD/btnPause"});
    h.run("frames 3");
    EXPECT_TRUE(h.active(kPause));
    EXPECT_EQ(h.timeScale(), 0);
  }
}

TEST(PauseKeys, AGamepadsStartPausesAndResumesAndBClosesThePanel) {
  GameHarness h;
  startLevel(h);
  h.run("frames 5");
  h.clearEvents();
  h.run(press("pad", "start"));
  EXPECT_EQ(h.timeScale(), 0);
  h.run(press("pad", "start"));
  EXPECT_EQ(h.timeScale(), 1);
  EXPECT_FALSE(h.active(kPause));
  h.run(press("pad", "start") + "\n" + press("pad", "b"));
  EXPECT_EQ(h.timeScale(), 1);
  EXPECT_FALSE(h.active(kPause));
  // Back is the Escape key.
  h.run(press("pad", "back"));
  EXPECT_EQ(h.timeScale(), 0);
  EXPECT_EQ(h.hostMessages(), (Strings{"ClickBtnPause", "ClickbtnContinueGame", "ClickBtnPause", "ClickbtnContinueGame",
                                       "ClickBtnPause"}));
}

TEST(PauseKeys, ThePausePanelsButtonsAreReachedWithTheArrowsAndPressedWithEnter) {
  GameHarness h;
  startLevel(h);
  h.run("frames 5\n" + press("key", "escape") + "\nframes 20");
  EXPECT_EQ(focus(h), "Canvas/PanePause/panelimg/btnPlay");
  h.run(press("key", "down"));  // the first key shows the focus where it is
  EXPECT_EQ(focus(h), "Canvas/PanePause/panelimg/btnPlay");
  EXPECT_TRUE(h.value("print focus")["visible"].get<bool>());
  // Continue on top, retry and home side by side below it.
  h.run(press("key", "down") + "\n" + press("key", "left"));
  EXPECT_EQ(focus(h), "Canvas/PanePause/panelimg/btnTry");
  h.run(press("key", "right"));
  EXPECT_EQ(focus(h), "Canvas/PanePause/panelimg/btnHome");
  h.run(press("pad", "up"));
  EXPECT_EQ(focus(h), "Canvas/PanePause/panelimg/btnPlay");
  h.run(press("pad", "down") + "\n" + press("pad", "left"));
  EXPECT_EQ(focus(h), "Canvas/PanePause/panelimg/btnTry");
  h.clearEvents();
  h.run(press("key", "enter"));
  EXPECT_EQ(h.hostMessages(), Strings{"ClickbtnTryGame"});
  EXPECT_EQ(h.timeScale(), 1);
  EXPECT_EQ(h.value("print state")["scene"].get<std::string>().rfind("lv", 0), 0u);
}

TEST(PauseKeys, ThePadsPedalsDriveTheVehicleBothWays) {
  const struct {
    const char* button;
    int direction;
  } pedals[] = {{"rt", 1}, {"a", 1}, {"lt", -1}, {"b", -1}};
  for (const auto& pedal : pedals) {
    GameHarness h;
    startLevel(h);
    h.run("frames 30");  // settled on its wheels
    const float x = vehicleIn(h)->gameObject().position().x;
    h.run(std::string("pad down ") + pedal.button + "\nframes 90\npad up " + pedal.button + "\nframes 1");
    const float moved = vehicleIn(h)->gameObject().position().x - x;
    EXPECT_GT(moved * static_cast<float>(pedal.direction), 1.0f) << pedal.button << " moved " << moved;
    EXPECT_FALSE(h.active(kPause)) << "A and B drive; they do not reach the HUD's buttons";
  }
}

TEST(PauseKeys, ThePauseKeysLeaveTheFailPanelAlone) {
  SurvivalContent content;
  auto h = gameOn(content);
  startLevel(*h);
  h->run("frames 5\ncontact player0/driver/head Ground\nframes 61");
  ASSERT_TRUE(h->active("Canvas/PanelOver"));
  h->clearEvents();
  h->run(press("key", "escape") + "\n" + press("pad", "start"));
  EXPECT_FALSE(h->active(kPause));
  EXPECT_TRUE(h->hostMessages().empty());
  EXPECT_EQ(focus(*h), "Canvas/PanelOver/panelimg/btnTry");
}

}  // namespace
