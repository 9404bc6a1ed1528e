// The driving controls of a level as a player sees them: an accelerator and a brake pedal, no words,
// and the one held looks pressed while the other does not change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "menus/garage.hpp"
#include "platform/render/image.hpp"
#include "platform/render/sdl/screenshot.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_layout.hpp"
#include "targets/driver_head.hpp"
#include "tests/support/game_harness.hpp"

namespace {

// Used both for the pictures and for the layout, so that a pedal's rectangle can be read directly
// as pixels of the picture.
constexpr int kWidth = 1280, kHeight = 720;

// How many pixels inside `box` differ visibly between two pictures.
int changedPixels(const engine::Image& a, const engine::Image& b, const engine::Rect& box) {
  int changed = 0;
  // Edges are cut down to whole pixels, and nothing here clips the box, so it has to lie inside
  // both pictures.
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x) {
      const engine::Color p = a.pixel(x, y), q = b.pixel(x, y);
      // The differences of the three channels are summed before the comparison, and the outcome
      // adds 0 or 1. A change of 0.03 in each gives 0.09 and counts; 0.01 in each gives 0.03 and
      // does not.
      changed += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.06f;
    }
  return changed;
}

TEST(HudPedals, AreAnAcceleratorAndABrakeAndTheHeldOneLooksPressed) {
  GameHarness h;
  ProcessStatics::survivalVehicle = 0;
  ProcessStatics::driverDied = false;
  h.run("load lv1\nframes 30");
  engine::Engine& engine = h.engine();
  engine::GameObject* gas = engine.findByPath("HUD/gas");
  engine::GameObject* brake = engine.findByPath("HUD/brake");
  ASSERT_TRUE(gas && brake);
  ASSERT_TRUE(gas->getComponent<engine::UiImage>() && brake->getComponent<engine::UiImage>());
  EXPECT_EQ(gas->getComponent<engine::UiImage>()->icon, engine::UiIcon::GasPedal);
  EXPECT_EQ(brake->getComponent<engine::UiImage>()->icon, engine::UiIcon::BrakePedal);
  std::vector<engine::Text*> words;
  for (engine::GameObject* pedal : {gas, brake}) pedal->getComponentsInChildren(words);
  EXPECT_TRUE(words.empty()) << "the pedals are drawn, not written";

  // The world stands still (time scale 0), so only the held pedal's look can change the picture.
  engine.setTimeScale(0);
  h.run("frames 1");
  auto released = engine::renderOffscreen(engine, kWidth, kHeight);
  // Only the first picture may skip the test. Once one has been drawn, a later failure to draw is
  // a real failure.
  if (!released.ok()) GTEST_SKIP() << "no software renderer here: " << released.error();
  h.run("control down gas\nframes 1");
  auto held = engine::renderOffscreen(engine, kWidth, kHeight);
  ASSERT_TRUE(held.ok()) << held.error();
  // Pictures are kept only when this variable names a folder. The results of writing are dropped
  // on purpose, so a folder that cannot be written does not fail the test.
  if (const char* dir = std::getenv("STICKDRIVE_UI_SHOT_DIR")) {
    (void)engine::writePng(*released, std::filesystem::path(dir) / "hud_pedals_released.png");
    (void)engine::writePng(*held, std::filesystem::path(dir) / "hud_pedals_gas_held.png");
  }

  const engine::Canvas* hud = engine.findByPath("HUD")->getComponent<engine::Canvas>();
  ASSERT_NE(hud, nullptr);
  const engine::UiLayout layout = engine::UiLayout::of(*hud, {kWidth, kHeight});
  const engine::UiElement* gasBox = layout.find(*gas);
  const engine::UiElement* brakeBox = layout.find(*brake);
  ASSERT_TRUE(gasBox && brakeBox);
  const float gasArea = gasBox->rect.w * gasBox->rect.h;
  // For a box of 100 by 100 more than 2000 pixels must change, so a faint change at the edge is
  // not enough.
  EXPECT_GT(changedPixels(*released, *held, gasBox->rect), 0.2f * gasArea) << "the held accelerator looks pressed";
  // Exactly zero can be asked for because the world is frozen between the pictures.
  EXPECT_EQ(changedPixels(*released, *held, brakeBox->rect), 0) << "the brake, not held, looks the same";

  h.run("control up gas\nframes 1");
  auto again = engine::renderOffscreen(engine, kWidth, kHeight);
  ASSERT_TRUE(again.ok());
  // Compared with the first picture and not with the held one, so a pedal that comes only part of
  // the way back fails.
  EXPECT_EQ(changedPixels(*released, *again, gasBox->rect), 0) << "let go, it comes back up";
}

}  // namespace
