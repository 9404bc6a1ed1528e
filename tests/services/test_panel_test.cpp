// The services test panel: built in code by the services holder when its switch is on, laid out
// as a centred column of four 500 × 100 buttons on the 600 × 800 reference screen, clickable
// through exactly one event system.
#include <gtest/gtest.h>

#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/ui_system.hpp"
#include "services/services_test_panel.hpp"
#include "tests/services/services_content.hpp"

using namespace engine;
using nlohmann::json;

namespace {

// Checks when the panel is built, where its buttons lie, which event system serves it and what a
// press does. Two content folders hold the same three scenes and differ only in the panel switch.
// The tests run a frame before looking for the canvas, and another after setting the screen size.
// Buttons are told apart by their order under the grid, because the first two share a label.
const char* const kLabels[] = {"Show Banner", "Show Banner", "Show Full", "Show Video"};

// Gives the grid's children in order, as pointers the grid still owns. Without a grid the list is
// empty, so a caller's size check fails instead of a null being followed.
std::vector<GameObject*> panelButtons(GameHarness& h) {
  std::vector<GameObject*> out;
  GameObject* grid = h.engine().findByPath("CanvasTest/Grid");
  if (!grid) return out;
  for (auto& child : grid->children()) out.push_back(child.get());
  return out;
}

std::size_t eventSystems(GameHarness& h) {
  return h.engine().findAll<EventSystem>().size();
}

class TestPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    for (ServicesContent* c : {&off, &on}) {
      c->scene("home", json::array({ServicesContent::services()}));
      // Differs from home only in having an event system of its own, which decides whether the
      // panel must bring one.
      c->scene("home_ui", json::array({ServicesContent::services(), ServicesContent::eventSystem()}));
      c->scene("away", json::array());
    }
  }
  ServicesContent off{false};
  ServicesContent on{true};
};

TEST_F(TestPanel, StaysUnbuiltWhileTheSwitchIsOff) {
  GameHarness h(off.settings("home"));
  // Several frames, so that a panel built late would show as well.
  h.run("frames 5");
  EXPECT_EQ(h.engine().findByPath("CanvasTest"), nullptr);
  EXPECT_EQ(h.engine().findFirst<ServicesTestPanel>(), nullptr);
  EXPECT_EQ(h.value("print field GameServicesManager ShowTestMenu"), false);
}

TEST_F(TestPanel, IsBuiltOnceWithItsButtonsAndLabels) {
  GameHarness h(on.settings("home"));
  h.run("frames 1");
  GameObject* canvas = h.engine().findByPath("CanvasTest");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->parent(), nullptr);
  ASSERT_NE(canvas->getComponent<Canvas>(), nullptr);
  auto* scaler = canvas->getComponent<CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->scaleMode, ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->referenceResolution, (Vec2{600, 800}));
  ASSERT_NE(h.engine().findFirst<ServicesTestPanel>(), nullptr);
  // The panel component sits on the Services object, while the canvas it builds is a root of its
  // own.
  EXPECT_EQ(&h.engine().findFirst<ServicesTestPanel>()->gameObject(), h.engine().findByPath("Services"));

  auto buttons = panelButtons(h);
  // Must hold before the loop, which indexes kLabels by button: a fifth button would read past its
  // four entries.
  ASSERT_EQ(buttons.size(), 4u);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(buttons[i]->name(), kLabels[i]);
    auto* button = buttons[i]->getComponent<Button>();
    ASSERT_NE(button, nullptr);
    // Exactly one: with none the button would be dead, with two a press would be handled twice.
    EXPECT_EQ(button->codeListenerCount(), 1u);
    GameObject* label = buttons[i]->find("Text");
    ASSERT_NE(label, nullptr);
    auto* text = label->getComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, kLabels[i]);
    EXPECT_EQ(text->fontSize, 40);
    EXPECT_EQ(text->color, Color::black());
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(text->overflow, TextOverflow::Overflow);
  }

  // The holder and its panel stay for the process; later visits build nothing more.
  h.run("load away\nframes 2\nload home\nframes 2");
  // A second canvas could turn up among the kept roots or the scene's, so both are counted.
  // Destroyed objects may still be listed and are left out.
  std::size_t canvases = 0;
  for (auto& r : h.engine().keptRoots()) canvases += !r->destroyed() && r->name() == "CanvasTest";
  for (auto& r : h.engine().sceneRoots()) canvases += !r->destroyed() && r->name() == "CanvasTest";
  EXPECT_EQ(canvases, 1u);
  EXPECT_EQ(h.engine().findAll<ServicesTestPanel>().size(), 1u);
  // Catches a second build that adds its buttons to the existing grid, which the canvas count
  // would miss.
  EXPECT_EQ(panelButtons(h).size(), 4u);
}

struct Screen {
  Vec2 size;
  float unit;  // window pixels per reference unit
};

class TestPanelGeometry : public TestPanel, public ::testing::WithParamInterface<Screen> {};

TEST_P(TestPanelGeometry, ColumnOfFourButtonsCentredOnTheScreen) {
  const Screen s = GetParam();
  GameHarness h(on.settings("home"));
  h.run("frames 1");
  h.engine().system<UiSystem>()->setScreenSize(s.size);
  h.run("frames 1");
  GameObject* canvas = h.engine().findByPath("CanvasTest");
  ASSERT_NE(canvas, nullptr);
  // The layout is worked out for the size passed here, while objectAt asks the UiSystem, so both
  // must be given the same size.
  const UiLayout layout = UiLayout::of(*canvas->getComponent<Canvas>(), s.size);
  auto buttons = panelButtons(h);
  ASSERT_EQ(buttons.size(), 4u);

  // 4 rows of 100 with 10 between them: 430 reference units, centred in 800 and in 600.
  const float column = 4 * 100 + 3 * 10;
  // On 600 x 800 this gives top 185 and left 50; on 1200 x 1600, 370 and 100; on 300 x 400, 92.5
  // and 25.
  const float top = (s.size.y - column * s.unit) / 2;
  const float left = (s.size.x - 500 * s.unit) / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(i);
    const UiElement* e = layout.find(*buttons[i]);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->rect.x, left, 1e-3);
    // Rows repeat every 110 units, the 100 of a button and the 10 of a gap. At unit 1 the last row
    // starts at 185 + 330 = 515 and ends at 615, again 185 from the edge.
    EXPECT_NEAR(e->rect.y, top + static_cast<float>(i) * 110 * s.unit, 1e-3);
    EXPECT_NEAR(e->rect.w, 500 * s.unit, 1e-3);
    EXPECT_NEAR(e->rect.h, 100 * s.unit, 1e-3);
    // The label fills its button.
    const UiElement* label = layout.find(*buttons[i]->find("Text"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect, e->rect);
    // A finger on the button's centre lands on that button, not on a neighbour.
    EXPECT_EQ(h.engine().system<UiSystem>()->objectAt(h.engine(), e->rect.center()), buttons[i]);
  }
  // Between two rows lies the 10-unit gap, which belongs to no button.
  const UiElement* firstRow = layout.find(*buttons[0]);
  // At unit 1 this is y = 185 + 100 + 5 = 290, midway between the first row's end at 285 and the
  // second row's start at 295.
  const Vec2 gap{firstRow->rect.center().x, firstRow->rect.y + firstRow->rect.h + 5 * s.unit};
  EXPECT_EQ(h.engine().system<UiSystem>()->objectAt(h.engine(), gap), nullptr);
}

// All three screens keep the reference's 3:4 shape, so width and height give the same scale.
INSTANTIATE_TEST_SUITE_P(Screens, TestPanelGeometry,
                         ::testing::Values(Screen{{600, 800}, 1}, Screen{{1200, 1600}, 2}, Screen{{300, 400}, 0.5f}),
                         [](const auto& row) {
                           // The cast keeps the test name legal: to_string on a float would add a
                           // decimal point, which GoogleTest does not accept in names.
                           return std::to_string(static_cast<int>(row.param.size.x)) + "x" +
                                  std::to_string(static_cast<int>(row.param.size.y));
                         });

TEST_F(TestPanel, AddsAnEventSystemOnlyWhereTheSceneHasNone) {
  {
    // Each harness has its own block, so the first game is gone before the second starts.
    GameHarness h(on.settings("home"));
    h.run("frames 1");
    EXPECT_EQ(eventSystems(h), 1u);
    ASSERT_NE(h.engine().findByPath("CanvasTest"), nullptr);
    EXPECT_NE(h.engine().findByPath("CanvasTest")->getComponent<EventSystem>(), nullptr);
  }
  {
    GameHarness h(on.settings("home_ui"));
    h.run("frames 1");
    EXPECT_EQ(eventSystems(h), 1u);
    ASSERT_NE(h.engine().findByPath("CanvasTest"), nullptr);
    // The count of one is the same in both cases; this and the next check show that the one in use
    // is the scene's own.
    EXPECT_EQ(h.engine().findByPath("CanvasTest")->getComponent<EventSystem>(), nullptr);
    EXPECT_EQ(EventSystem::current(h.engine()), h.engine().findByPath("EventSystem")->getComponent<EventSystem>());
  }
}

TEST_F(TestPanel, PressingItsButtonsChangesNothing) {
  GameHarness h(on.settings("home"));
  h.run("frames 1");
  const Vec2 screen{600, 800};
  auto* ui = h.engine().system<UiSystem>();
  ui->setScreenSize(screen);
  h.run("frames 1");
  const UiLayout layout = UiLayout::of(*h.engine().findByPath("CanvasTest")->getComponent<Canvas>(), screen);
  h.clearEvents();
  int clicks = 0;
  std::int64_t finger = 1;
  for (GameObject* b : panelButtons(h)) {
    b->getComponent<Button>()->addListener([&clicks] { ++clicks; });  // only to see the press arrive
    const Vec2 at = layout.find(*b)->rect.center();
    // Down and up go in on separate frames, as a real tap would, and each button gets its own
    // finger number so that presses cannot mix.
    h.engine().input().push(PointerEvent{finger, PointerEvent::Phase::Down, at});
    h.run("frames 1");
    h.engine().input().push(PointerEvent{finger, PointerEvent::Phase::Up, at});
    h.run("frames 1");
    ++finger;
  }
  // Shows that the presses did arrive; otherwise the silence checked below would prove nothing.
  EXPECT_EQ(clicks, 4);
  EXPECT_TRUE(h.hostMessages().empty());
  EXPECT_TRUE(h.logLines().empty());
  const json state = h.value("print state");
  EXPECT_EQ(state["scene"], "home");
  EXPECT_EQ(state["timeScale"], 1.0);
  EXPECT_EQ(h.value("print pref-int 硬币"), 0);
}

}  // namespace
