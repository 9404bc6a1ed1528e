// The keyboard and gamepad focus: it shows on the first navigation key, moves to the nearest button
// in the pressed direction, presses with Enter, Space or A, cancels with Escape or B (taking the
// Escape press from the rest of the frame), follows the front panel and hides when a pointer is used.
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.hpp"
#include "platform/ui/focus_group.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace uitest {
namespace {

class Focus : public UiTest {
 protected:
  // A screen of four buttons in a 2 x 2 grid and a hidden panel with two buttons over it.
  void SetUp() override {
    UiTest::SetUp();
    screen = &canvas("Screen");
    topLeft = &button(*screen, "TopLeft", {0.5f, 0.5f}, {-150, 200}, {200, 100}, &clicks[0]);
    topRight = &button(*screen, "TopRight", {0.5f, 0.5f}, {150, 200}, {200, 100}, &clicks[1]);
    bottomLeft = &button(*screen, "BottomLeft", {0.5f, 0.5f}, {-150, -200}, {200, 100}, &clicks[2]);
    bottomRight = &button(*screen, "BottomRight", {0.5f, 0.5f}, {150, -200}, {200, 100}, &clicks[3]);
    screenGroup = &screen->addComponent<FocusGroup>();
    screenGroup->cancelButton = Ref<Button>(bottomLeft);

    panel = &element(*screen, "Panel", {0.5f, 0.5f}, {0, 0}, {500, 300});
    panel->addComponent<UiImage>();
    ok = &button(*panel, "Ok", {0.5f, 0.5f}, {-100, 0}, {150, 80}, &clicks[4]);
    close = &button(*panel, "Close", {0.5f, 0.5f}, {100, 0}, {150, 80}, &clicks[5]);
    auto& group = panel->addComponent<FocusGroup>();
    group.firstSelected = Ref<Button>(close);
    group.cancelButton = Ref<Button>(close);
    panel->setActive(false);
    frame();
  }

  void key(Key k) {
    engine.input().push(KeyEvent{k, true});
    frame();
    engine.input().push(KeyEvent{k, false});
    frame();
  }
  void pad(PadButton b) {
    engine.input().push(PadEvent{b, true});
    frame();
    engine.input().push(PadEvent{b, false});
    frame();
  }
  Button* focused() const { return ui->focus().focused(); }

  int clicks[6] = {};
  GameObject *screen = nullptr, *panel = nullptr;
  FocusGroup* screenGroup = nullptr;
  Button *topLeft = nullptr, *topRight = nullptr, *bottomLeft = nullptr, *bottomRight = nullptr, *ok = nullptr,
         *close = nullptr;
};

TEST_F(Focus, ShowsOnTheFirstKeyThenMovesByDirectionAndStopsAtTheEdge) {
  EXPECT_FALSE(ui->focus().visible());
  EXPECT_EQ(focused(), topLeft);  // reading order, while hidden
  key(Key::Right);
  EXPECT_TRUE(ui->focus().visible());
  EXPECT_EQ(focused(), topLeft);  // the first key only shows it
  const std::vector<std::pair<Key, Button*>> steps = {
      {Key::Right, topRight},  {Key::Right, topRight}, {Key::Down, bottomRight}, {Key::Left, bottomLeft},
      {Key::Down, bottomLeft}, {Key::Up, topLeft},     {Key::Up, topLeft}};
  for (const auto& [k, expected] : steps) {
    key(k);
    EXPECT_EQ(focused(), expected);
  }
  for (int c : clicks) EXPECT_EQ(c, 0);  // moving presses nothing
}

TEST_F(Focus, TheDpadMovesAndEnterSpaceAndAPressTheFocusedButton) {
  pad(PadButton::Down);
  pad(PadButton::Right);
  EXPECT_EQ(focused(), topRight);
  key(Key::Enter);
  key(Key::Space);
  pad(PadButton::A);
  EXPECT_EQ(clicks[1], 3);
  EXPECT_EQ(clicks[0] + clicks[2] + clicks[3], 0);
}

TEST_F(Focus, EnterWithTheFocusHiddenPressesTheFirstButtonAndShowsIt) {
  key(Key::Enter);
  EXPECT_EQ(clicks[0], 1);
  EXPECT_TRUE(ui->focus().visible());
}

TEST_F(Focus, AShownPanelTakesTheKeysAndGivesThemBackWhenItCloses) {
  key(Key::Down);
  key(Key::Right);  // top right on the screen
  panel->setActive(true);
  frame();
  EXPECT_EQ(focused(), close);  // the panel's first choice
  key(Key::Left);
  EXPECT_EQ(focused(), ok);
  key(Key::Down);  // the screen's buttons below are not the panel's
  EXPECT_EQ(focused(), ok);
  close->addListener([this] { panel->setActive(false); });
  pad(PadButton::B);
  EXPECT_EQ(clicks[5], 1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(focused(), topRight);  // where it was on the screen
  panel->setActive(true);
  frame();
  EXPECT_EQ(focused(), ok);  // and where it was on the panel
}

TEST_F(Focus, EscapeCancelsAndIsTakenFromTheRestOfTheFrame) {
  bool escapeSeenAfterUi = true;
  bottomLeft->addListener([&] { escapeSeenAfterUi = engine.input().keyPressedThisFrame(Key::Escape); });
  key(Key::Escape);
  EXPECT_EQ(clicks[2], 1);
  EXPECT_FALSE(escapeSeenAfterUi);

  // A group that leaves Escape to its screen still cancels with B, and Escape reaches the game.
  screenGroup->escapeCancels = false;
  engine.input().push(KeyEvent{Key::Escape, true});
  frame();
  EXPECT_TRUE(engine.input().keyPressedThisFrame(Key::Escape));
  engine.input().push(KeyEvent{Key::Escape, false});
  frame();
  EXPECT_EQ(clicks[2], 1);
  pad(PadButton::B);
  EXPECT_EQ(clicks[2], 2);

  // A pad's Back button is the Escape key.
  screenGroup->escapeCancels = true;
  pad(PadButton::Back);
  EXPECT_EQ(clicks[2], 3);
}

TEST_F(Focus, DisabledAndHiddenButtonsAreSkippedAndNeverPressed) {
  topRight->interactable = false;
  bottomRight->gameObject().setActive(false);
  key(Key::Right);
  key(Key::Right);
  EXPECT_EQ(focused(), topLeft);
  // A canvas group that takes interaction away takes the focus and the cancel too.
  auto& group = screen->addComponent<CanvasGroup>();
  group.interactable = false;
  frame();
  EXPECT_EQ(focused(), nullptr);
  key(Key::Enter);
  key(Key::Escape);
  for (int c : clicks) EXPECT_EQ(c, 0);
}

TEST_F(Focus, APointerHidesTheFocusAndMouseClicksStillWork) {
  key(Key::Down);
  ASSERT_TRUE(ui->focus().visible());
  tap({150, 200});  // the top left button in window pixels (600 x 800, y down)
  EXPECT_EQ(clicks[0], 1);
  EXPECT_FALSE(ui->focus().visible());
}

TEST_F(Focus, IsDrawnAsARingAroundTheFocusedButtonOnlyWhenShown) {
  RecordingRenderer renderer;
  auto rings = [&] {
    renderer.beginFrame(Color::white());
    screen->getComponent<Canvas>()->drawOverlay(renderer);
    return renderer.ofKind("polyline");
  };
  EXPECT_TRUE(rings().empty());
  key(Key::Down);
  const auto drawn = rings();
  ASSERT_EQ(drawn.size(), 2u);  // a dark edge and the bright ring
  const Rect button{50, 150, 200, 100};
  for (const DrawCall& ring : drawn) {
    EXPECT_LT(ring.box.x, button.x);
    EXPECT_LT(ring.box.y, button.y);
    EXPECT_GT(ring.box.x + ring.box.w, button.x + button.w);
    EXPECT_GT(ring.box.y + ring.box.h, button.y + button.h);
  }
}

TEST_F(Focus, NothingHappensWithoutAnEventSystemOrAGroup) {
  screenGroup->setEnabled(false);
  key(Key::Down);
  key(Key::Enter);
  EXPECT_EQ(focused(), nullptr);
  for (int c : clicks) EXPECT_EQ(c, 0);
}

}  // namespace
}  // namespace uitest
