// The on-screen control kit: "gas" and "brake" read held for exactly the frames a pointer holds them.
#include <gtest/gtest.h>

#include "platform/ui/on_screen_control.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace uitest;

namespace {

// A HUD with two round pedals. Tests push pointer events, run a frame and then compare held(),
// because the controls' state is worked out during the frame.
class Controls : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    hud = &canvas("Hud");
    // Brake bottom left, gas bottom right, as on the HUD.
    gas = &control("Gas", "gas", {1, 0}, {-100, 100});
    // Positions are offsets from the anchor with y pointing up, so 100 above the bottom of an 800
    // high screen is pixel row 700, which gives kBrakeAt.
    brake = &control("Brake", "brake", {0, 0}, {100, 100});
  }
  OnScreenControl& control(const std::string& name, const std::string& controlName, Vec2 anchor, Vec2 position) {
    GameObject& o = element(*hud, name, anchor, position, {160, 160});
    o.addComponent<UiImage>().shape = ImageShape::Circle;
    auto& c = o.addComponent<OnScreenControl>();
    c.controlName = controlName;
    return c;
  }
  // Asks the input for the names in a fixed order, so the text doesn't depend on which pedal was
  // pressed first: "gas+brake" for both, "-" for none.
  std::string held() {
    std::string s;
    for (const char* name : {"gas", "brake"})
      if (engine.input().controlHeld(name)) s += s.empty() ? name : std::string("+") + name;
    return s.empty() ? "-" : s;
  }
  static constexpr Vec2 kGasAt{500, 700}, kBrakeAt{100, 700}, kNowhere{300, 300};
  GameObject* hud = nullptr;
  OnScreenControl* gas = nullptr;
  OnScreenControl* brake = nullptr;
};

TEST_F(Controls, HeldForEveryFrameTwoFingersPressThem) {
  struct Step {
    std::vector<PointerEvent> events;
    const char* expected;
  };
  using P = PointerEvent::Phase;
  // Each row is one frame. Rows without events check that the last state lasts, and the move to
  // (110, 690) stays within the brake's 160 px circle.
  const Step steps[] = {
      {{}, "-"},
      {{{1, P::Down, kGasAt}}, "gas"},
      {{}, "gas"},
      {{{2, P::Down, kBrakeAt}}, "gas+brake"},
      {{}, "gas+brake"},
      {{{1, P::Up, kGasAt}}, "brake"},
      {{{2, P::Move, {110, 690}}}, "brake"},
      {{{2, P::Up, {110, 690}}}, "-"},
      {{}, "-"},
  };
  int frameNo = 0;
  for (const Step& step : steps) {
    for (const PointerEvent& e : step.events) engine.input().push(e);
    frame();
    EXPECT_EQ(held(), step.expected) << "frame " << frameNo;
    ++frameNo;
  }
}

TEST_F(Controls, TheMouseHoldsTooAndATapWithinOneFrameHoldsThatFrame) {
  down(kGasAt, 0);
  frame();
  EXPECT_EQ(held(), "gas");
  EXPECT_TRUE(gas->held());
  up(kGasAt, 0);
  frame();
  EXPECT_EQ(held(), "-");
  EXPECT_FALSE(gas->held());

  // Down and up arrive within one frame, yet the control counts as held for that frame and is free
  // in the next.
  tap(kBrakeAt, 4);
  EXPECT_EQ(held(), "brake");
  frame();
  EXPECT_EQ(held(), "-");
}

TEST_F(Controls, AFingerSlidingFromBrakeToGasSwitchesControls) {
  down(kBrakeAt, 3);
  frame();
  EXPECT_EQ(held(), "brake");
  // The finger stays down throughout; only its position decides which control it holds.
  move(kNowhere, 3);
  frame();
  EXPECT_EQ(held(), "-");
  move(kGasAt, 3);
  frame();
  EXPECT_EQ(held(), "gas");
}

TEST_F(Controls, UiOverAControlTakesTheTouchUnlessCompatibilityIsOn) {
  // A transparent panel over the gas control (a pause cover, say).
  GameObject& cover = element(*hud, "Cover", {1, 0}, {-100, 100}, {300, 300});
  // Even a fully transparent image takes the touch.
  cover.addComponent<UiImage>().color = Color::clear();
  down(kGasAt, 1);
  frame();
  EXPECT_EQ(held(), "-");
  // No new press is pushed: the finger already down starts to hold the gas once the setting
  // changes, and lets go when it changes back.
  setUiCompatibility(engine, true);
  EXPECT_TRUE(ui->uiCompatibility());
  frame();
  EXPECT_EQ(held(), "gas");
  setUiCompatibility(engine, false);
  frame();
  EXPECT_EQ(held(), "-");
}

TEST_F(Controls, DriverControlsAndPointerControlsAddUp) {
  engine.input().push(ControlEvent{"brake", true});
  down(kGasAt, 1);
  frame();
  EXPECT_EQ(held(), "gas+brake");
  // The UI reports only what pointers hold; the driver's brake shows up in the input's combined
  // state alone.
  EXPECT_EQ(ui->heldControls(), (std::set<std::string>{"gas"}));
}

TEST_F(Controls, HiddenControlsAndScenesWithoutAnEventSystemHoldNothing) {
  down(kGasAt, 1);
  frame();
  EXPECT_EQ(held(), "gas");
  gas->gameObject().setActive(false);
  frame();
  EXPECT_EQ(held(), "-");
  // The finger was never lifted, so the control is held again as soon as it is back.
  gas->gameObject().setActive(true);
  frame();
  EXPECT_EQ(held(), "gas");
  engine.destroyImmediate(*EventSystem::current(engine));
  frame();
  EXPECT_EQ(held(), "-");
  EXPECT_FALSE(gas->held());
}

}  // namespace
