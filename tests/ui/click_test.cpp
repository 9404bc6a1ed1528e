// Pointer presses and releases becoming clicks: the topmost button only, press and release over the
// same button, looks while held, listeners, time scale 0, and the automation driver's clicks.
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace uitest;

namespace {

class Clicks : public UiTest {};

TEST_F(Clicks, AClickReachesOnlyTheTopmostButton) {
  GameObject& low = canvas("Low", {600, 800}, 0, 0);
  GameObject& high = canvas("High", {600, 800}, 0, 5);
  int under = 0, over = 0, otherCanvas = 0, beside = 0;
  // In one canvas a later sibling lies over an earlier one.
  button(low, "Under", {0.5f, 0.5f}, {0, 0}, {300, 100}, &under);
  button(low, "Over", {0.5f, 0.5f}, {100, 0}, {300, 100}, &over);
  button(low, "Beside", {0.5f, 0.5f}, {0, -200}, {300, 100}, &beside);
  // A canvas with a higher sort order lies over the other whatever the hierarchy says.
  button(high, "Top", {0.5f, 0.5f}, {0, -200}, {100, 100}, &otherCanvas);

  tap({200, 400});  // only Under is here (x 150..450)
  EXPECT_EQ(under, 1);
  tap({420, 400});  // Under and Over overlap (x 250..450): Over is later, so on top
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);
  tap({300, 600});  // Beside (low canvas) under Top (high canvas)
  EXPECT_EQ(otherCanvas, 1);
  EXPECT_EQ(beside, 0);
  tap({180, 600});  // Beside alone
  EXPECT_EQ(beside, 1);
}

TEST_F(Clicks, APanelOverAButtonTakesThePressAndALabelLetsItThrough) {
  GameObject& root = canvas("Canvas");
  int clicks = 0;
  Button& b = button(root, "Play", {0.5f, 0.5f}, {0, 0}, {300, 100}, &clicks);
  // The button's caption fills it; a click on the caption is the button's.
  GameObject& caption = engine.createObject("Text", &b.gameObject());
  caption.addComponent<Text>().text = "开始";
  caption.getComponent<Text>()->raycastTarget = true;
  tap({300, 400});
  EXPECT_EQ(clicks, 1);

  // A dimming cover over the whole screen (a transparent image still catches the pointer).
  GameObject& cover = engine.createObject("Cover", &root);
  cover.addComponent<UiImage>().color = Color::clear();
  tap({300, 400});
  EXPECT_EQ(clicks, 1);
  cover.getComponent<UiImage>()->raycastTarget = false;
  tap({300, 400});
  EXPECT_EQ(clicks, 2);
}

TEST_F(Clicks, PressOnOneButtonAndReleaseOnAnotherClicksNothing) {
  GameObject& root = canvas("Canvas");
  int a = 0, b = 0;
  Button& buttonA = button(root, "A", {0.5f, 0.5f}, {0, 100}, {300, 100}, &a);
  Button& buttonB = button(root, "B", {0.5f, 0.5f}, {0, -100}, {300, 100}, &b);

  down({300, 300});  // over A
  frame();
  EXPECT_TRUE(buttonA.pressedLook());
  move({300, 500});  // over B
  frame();
  EXPECT_FALSE(buttonA.pressedLook()) << "the pressed look goes while the pointer is off the button";
  EXPECT_FALSE(buttonB.pressedLook()) << "a button entered while held is not pressed";
  up({300, 500});
  frame();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);

  // Press, leave, come back and release: still a click of A.
  down({300, 300});
  frame();
  move({300, 600});
  frame();
  move({310, 310});
  frame();
  EXPECT_TRUE(buttonA.pressedLook());
  EXPECT_EQ(a, 0) << "nothing happens before the release";
  up({310, 310});
  frame();
  EXPECT_EQ(a, 1);
  EXPECT_FALSE(buttonA.pressedLook());

  // Release on empty space clicks nothing either.
  down({300, 300});
  frame();
  up({20, 20});
  frame();
  EXPECT_EQ(a, 1);
}

TEST_F(Clicks, EachFingerClicksOnItsOwn) {
  GameObject& root = canvas("Canvas");
  int a = 0, b = 0;
  button(root, "A", {0.5f, 0.5f}, {0, 100}, {300, 100}, &a);
  button(root, "B", {0.5f, 0.5f}, {0, -100}, {300, 100}, &b);
  down({300, 300}, 7);
  down({300, 500}, 9);
  frame();
  up({300, 500}, 9);
  frame();
  EXPECT_EQ(b, 1);
  EXPECT_EQ(a, 0);
  up({300, 300}, 7);
  frame();
  EXPECT_EQ(a, 1);
}

TEST_F(Clicks, ButtonsClickWhileTheTimeScaleIsZero) {
  GameObject& root = canvas("Canvas");
  int clicks = 0;
  button(root, "Resume", {0.5f, 0.5f}, {0, 0}, {300, 100}, &clicks);
  engine.setTimeScale(0);
  down({300, 400});
  frame();
  frame();
  up({300, 400});
  frame();
  EXPECT_EQ(clicks, 1);
  driverClick("Canvas/Resume");
  frame();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(engine.time().deltaTime, 0.0f);
}

TEST_F(Clicks, NotInteractableButtonsTakeThePressButDoNotClick) {
  GameObject& root = canvas("Canvas");
  int under = 0, top = 0;
  button(root, "Under", {0.5f, 0.5f}, {0, 0}, {300, 100}, &under);
  Button& b = button(root, "Locked", {0.5f, 0.5f}, {0, 0}, {300, 100}, &top);
  b.interactable = false;
  tap({300, 400});
  EXPECT_EQ(top, 0);
  EXPECT_EQ(under, 0) << "the disabled button on top still takes the press";

  // A canvas group that is not interactable disables every button below it.
  b.interactable = true;
  auto& group = root.addComponent<CanvasGroup>();
  group.interactable = false;
  tap({300, 400});
  EXPECT_EQ(top, 0);
  // A group that does not block the pointer lets it through to nothing at all here (the whole
  // canvas is in it).
  group.interactable = true;
  group.blocksRaycasts = false;
  tap({300, 400});
  EXPECT_EQ(top + under, 0);
  group.blocksRaycasts = true;
  tap({300, 400});
  EXPECT_EQ(top, 1);
}

TEST_F(Clicks, ContentListenersRunFirstAndRemoveAllKeepsThem) {
  GameObject& root = canvas("Canvas");
  std::vector<std::string> order;
  Button& b = button(root, "Btn", {0.5f, 0.5f}, {0, 0}, {300, 100}, nullptr);
  b.addListener([&] { order.push_back("code 1"); });
  b.addListener([&] { order.push_back("code 2"); });
  b.click();
  EXPECT_EQ(order, (std::vector<std::string>{"code 1", "code 2"}));
  b.removeAllListeners();
  EXPECT_EQ(b.codeListenerCount(), 0u);
  order.clear();
  b.click();
  EXPECT_TRUE(order.empty());
}

TEST_F(Clicks, AListenerThatClearsTheButtonLetsTheRestOfThisClickRun) {
  // A panel set clears every button it owns when one of its actions configures another panel.
  GameObject& root = canvas("Canvas");
  int later = 0, added = 0;
  Button& b = button(root, "Btn", {0.5f, 0.5f}, {0, 0}, {300, 100}, nullptr);
  b.addListener([&] {
    b.removeAllListeners();
    b.addListener([&] { ++added; });
  });
  b.addListener([&] { ++later; });
  tap({300, 400});
  EXPECT_EQ(later, 1);
  EXPECT_EQ(added, 0) << "a listener added during a click waits for the next one";
  tap({300, 400});
  EXPECT_EQ(later, 1);
  EXPECT_EQ(added, 1);
}

TEST_F(Clicks, DriverClicksAreRealClicksAndExplainWhyNot) {
  LogCapture log;
  GameObject& root = canvas("Canvas");
  int clicks = 0;
  Button& b = button(root, "Btn", {0.5f, 0.5f}, {0, 0}, {300, 100}, &clicks);
  element(root, "Label", {0.5f, 0.5f}, {0, 200}, {100, 100});

  struct Case {
    std::string path;
    std::string logged;
  };
  for (const Case& c :
       {Case{"Canvas/Missing", "no object at this path"}, Case{"Canvas/Label", "the object has no Button"}}) {
    driverClick(c.path);
    frame();
    EXPECT_TRUE(log.contains("click \"" + c.path + "\": " + c.logged)) << c.path;
  }
  b.interactable = false;
  driverClick("Canvas/Btn");
  frame();
  EXPECT_TRUE(log.contains("click \"Canvas/Btn\": the button is not interactable"));
  b.interactable = true;
  b.gameObject().setActive(false);
  driverClick("Canvas/Btn");
  frame();
  EXPECT_TRUE(log.contains("click \"Canvas/Btn\": the button is not active"));
  b.gameObject().setActive(true);
  driverClick("Canvas/Btn");
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Clicks, WithoutAnEventSystemTheUiTakesNoInput) {
  LogCapture log;
  GameObject& root = canvas("Canvas", {600, 800}, 0, 0, /*withEventSystem=*/false);
  int clicks = 0;
  button(root, "Btn", {0.5f, 0.5f}, {0, 0}, {300, 100}, &clicks);
  tap({300, 400});
  driverClick("Canvas/Btn");
  frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(log.contains("no EventSystem"));

  // Code that builds UI adds one only where none exists.
  EventSystem& added = EventSystem::ensure(root);
  EXPECT_EQ(&EventSystem::ensure(root), &added);
  EXPECT_EQ(root.getComponents<EventSystem>().size(), 1u);
  tap({300, 400});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Clicks, ObjectAtNamesWhatAPointerWouldPress) {
  GameObject& root = canvas("Canvas");
  Button& b = button(root, "Btn", {0.5f, 0.5f}, {0, 0}, {300, 100}, nullptr);
  GameObject& icon = element(b.gameObject(), "Icon", {0.5f, 0.5f}, {0, 0}, {50, 50});
  icon.addComponent<UiImage>();
  EXPECT_EQ(ui->objectAt(engine, {300, 400}), &b.gameObject()) << "the icon belongs to the button";
  EXPECT_EQ(ui->objectAt(engine, {10, 10}), nullptr);
}

}  // namespace
