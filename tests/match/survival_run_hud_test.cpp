// The survival HUD's clock and progress bar in the real first level, driven like a player: the clock
// counts game time and stands still while paused, the bar fills towards the flag, the finish is
// celebrated in the frame of the flag's touch (flash, confetti, the win sound) while the win panel
// still comes a second later, and a fall stops the clock where it was.
#include "match/survival_run_hud.hpp"

#include <gtest/gtest.h>

#include "platform/fx/particle_system.hpp"
#include "platform/ui/ui_image.hpp"
#include "tests/vehicles/survival_content.hpp"

using namespace survivaltest;

namespace {

const char* kClock = "HUD/RunBox/lbTime";

SurvivalRunHud& hud(GameHarness& h) {
  SurvivalRunHud* found = h.engine().findFirst<SurvivalRunHud>();
  EXPECT_NE(found, nullptr) << "the level's HUD has no run clock";
  return *found;
}

std::string clock(GameHarness& h) {
  return h.value(std::string("print text ") + kClock).get<std::string>();
}

float barFill(GameHarness& h) {
  auto* fill = h.engine().findByPath("HUD/RunBox/bar/fill")->getComponent<engine::UiImage>();
  return fill ? fill->fillAmount : -1;
}

int confettiBursts(GameHarness& h) {
  int n = 0;
  for (auto& root : h.engine().sceneRoots())
    if (!root->destroyed() && root->name() == "confetti" && root->getComponent<engine::ParticleSystem>()) ++n;
  return n;
}

TEST(SurvivalRunHud, TheClockCountsGameTimeAndStandsStillWhilePausedAndTheBarFills) {
  GameHarness h;
  startLevel(h);
  EXPECT_EQ(barFill(h), 0);
  h.run("key down left\nframes 120");
  const double driven = hud(h).seconds();
  EXPECT_NEAR(driven, 2.0, 0.05);
  EXPECT_EQ(clock(h), SurvivalRunHud::formatSeconds(driven));
  const float part = barFill(h);
  EXPECT_GT(part, 0.02f);
  EXPECT_LT(part, 0.5f);

  h.run("click HUD/btnPause\nframes 90");
  EXPECT_EQ(hud(h).seconds(), driven + 1 / 60.0) << "only the frame of the press went by";
  const std::string paused = clock(h);
  h.run("frames 60");
  EXPECT_EQ(clock(h), paused);
  h.run("click Canvas/PanePause/panelimg/btnPlay\nframes 60");
  EXPECT_GT(hud(h).seconds(), driven + 0.9);
  EXPECT_GT(barFill(h), part);
}

TEST(SurvivalRunHud, TheFinishIsCelebratedAtOnceAndThePanelStillComesASecondLater) {
  GameHarness h;
  startLevel(h);
  h.run("key down left\nframes 90");
  h.clearEvents();
  EXPECT_FALSE(h.active("HUD/FinishFlash"));
  h.run("contact player0 Flag\nframes 1");
  // In the frame of the touch: the win sound, the flash, the confetti, a full bar and a stopped clock.
  EXPECT_NE(std::find(h.sounds().begin(), h.sounds().end(), "oneshot SoundControler/adSource win"), h.sounds().end());
  EXPECT_TRUE(h.active("HUD/FinishFlash"));
  EXPECT_EQ(confettiBursts(h), 1);
  EXPECT_EQ(barFill(h), 1);
  const std::string atFlag = clock(h);
  EXPECT_FALSE(h.active("Canvas/PanelWin")) << "the design's wait before the panel stays";
  EXPECT_EQ(h.timeScale(), 1) << "no slow motion: the wait is a second of game time as before";

  h.run("frames 58");
  EXPECT_FALSE(h.active("Canvas/PanelWin"));
  EXPECT_EQ(clock(h), atFlag);
  EXPECT_FALSE(h.active("HUD/FinishFlash")) << "the flash is short";
  h.run("frames 2");
  EXPECT_TRUE(h.active("Canvas/PanelWin"));
  EXPECT_EQ(clock(h), atFlag);
}

TEST(SurvivalRunHud, AFallStopsTheClockWhereTheRunEnded) {
  GameHarness h;
  startLevel(h);
  h.run("key down left\nframes 60\ncontact player0/driver/head Ground\nframes 1");
  const std::string atFall = clock(h);
  const float bar = barFill(h);
  h.run("frames 120");
  EXPECT_EQ(clock(h), atFall);
  EXPECT_EQ(barFill(h), bar);
  EXPECT_FALSE(h.active("HUD/FinishFlash"));
  EXPECT_EQ(confettiBursts(h), 0);
}

}  // namespace
