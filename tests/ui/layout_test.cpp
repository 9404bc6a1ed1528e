// Where the canvas scaler, anchors and the grid layout put elements, in window pixels.
#include <gtest/gtest.h>

#include "platform/ui/grid_layout_group.hpp"
#include "platform/ui/ui_layout.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace uitest;

namespace {

// Checks element rectangles by building a canvas in code, handing it and a window size to
// UiLayout::of, and looking each object up in the result. No engine frame is stepped, so a change
// to an object shows only once a new layout is made. Expected rectangles are in window pixels with
// y down from the top, while anchors, offsets and positions are in canvas units with y up. The
// GridLayout tests skip the canvas and call arrange directly, so their cells stay in y-up units.
class Layout : public UiTest {
 protected:
  // The services test panel's column: a grid over the whole canvas, 500 × 100 cells 10 apart,
  // centred, holding four buttons.
  GameObject& testPanel(float match) {
    GameObject& root = canvas("CanvasTest", {600, 800}, match);
    GameObject& grid = engine.createObject("Grid", &root);
    // Stretching ties the grid to the canvas's own size and not to 600 × 800, which is why a wider
    // canvas can fit a second column.
    grid.addComponent<RectTransform>().stretch();
    auto& g = grid.addComponent<GridLayoutGroup>();
    g.childAlignment = TextAnchor::MiddleCenter;
    g.cellSize = {500, 100};
    // No gap between columns, so two of them are exactly 1000 units wide; the 10 applies between
    // rows.
    g.spacing = {0, 10};
    // Two labels are the same, so the tests reach these buttons by child index and not by name.
    for (const char* label : {"Show Banner", "Show Banner", "Show Full", "Show Video"}) {
      GameObject& b = engine.createObject(label, &grid);
      b.addComponent<RectTransform>();
      b.addComponent<UiImage>();
      b.addComponent<Button>();
    }
    return root;
  }
};

// One window and match with the pixels expected there. At 600 × 800 the scale is 1: four rows and
// three gaps make 430 units, so the column starts (800 - 430) / 2 = 185 down and (600 - 500) / 2 =
// 50 across. At 1280 × 720 with match 0 the scale is 2.133 and the canvas only 337.5 units tall,
// so the first row starts above the window, at -46.25 × 2.133 = -98.667.
struct WindowCase {
  Vec2 window;
  // 0 scales by the width alone and 1 by the height alone; 0.5 gives the geometric mean, at 1280 ×
  // 720 the root of 2.133 × 0.9, or 1.386.
  float match;
  Rect firstGridButton;  // expected pixels
  Rect bottomButton;
  Rect pauseButton;
};

// Worked out by hand from the scale rule: s = 2^lerp(log2(w / 600), log2(h / 800), match).
const WindowCase kWindows[] = {
    {{600, 800}, 0, {50, 185, 500, 100}, {50, 660, 500, 100}, {500, 20, 80, 80}},
    {{1200, 1600}, 0, {100, 370, 1000, 200}, {100, 1320, 1000, 200}, {1000, 40, 160, 160}},
    {{300, 400}, 0, {25, 92.5f, 250, 50}, {25, 330, 250, 50}, {250, 10, 40, 40}},
    {{720, 1280}, 0, {60, 382, 600, 120}, {60, 1112, 600, 120}, {600, 24, 96, 96}},
    {{1280, 720},
     0,
     {106.667f, -98.667f, 1066.667f, 213.333f},
     {106.667f, 421.333f, 1066.667f, 213.333f},
     {1066.667f, 42.667f, 170.667f, 170.667f}},
    // Matching the height leaves a canvas 1422 units wide: the flexible grid fits two columns.
    {{1280, 720}, 1, {190, 265.5f, 450, 90}, {415, 594, 450, 90}, {1190, 18, 72, 72}},
    {{1280, 720},
     0.5f,
     {293.590f, 62.087f, 692.820f, 138.564f},
     {293.590f, 526.010f, 692.820f, 138.564f},
     {1141.436f, 27.713f, 110.851f, 110.851f}},
};

TEST_F(Layout, ScalerAndAnchorsPlaceA500By100ButtonAtEveryWindowSize) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE("window " + std::to_string(int(c.window.x)) + "x" + std::to_string(int(c.window.y)) + " match " +
                 std::to_string(c.match));
    GameObject& root = testPanel(c.match);
    // A button pinned to the bottom centre, 40 units up, and a pause button in the top right corner.
    GameObject& bottom = element(root, "Bottom", {0.5f, 0}, {0, 40}, {500, 100}, {0.5f, 0});
    // The pivot equals the anchor, so the element's own top right corner sits 20 units in from
    // both edges: at scale 1 its left is 600 - 20 - 80 = 500 and its top 20.
    GameObject& pause = element(root, "Pause", {1, 1}, {-20, -20}, {80, 80}, {1, 1});

    const UiLayout layout = UiLayout::of(*root.getComponent<Canvas>(), c.window);
    const UiElement* first = layout.find(*root.find("Grid")->child(0));
    ASSERT_NE(first, nullptr);
    expectRectNear(first->rect, c.firstGridButton, 0.01f);
    // Measured up from the window's bottom edge: at 720 × 1280 the scale is 1.2, so the top is
    // 1280 - (40 + 100) × 1.2 = 1112.
    expectRectNear(layout.find(bottom)->rect, c.bottomButton, 0.01f);
    expectRectNear(layout.find(pause)->rect, c.pauseButton, 0.01f);
    // The RectTransform keeps what the last layout found.
    expectRectNear(pause.getComponent<RectTransform>()->rect(), c.pauseButton, 0.01f);
    // Removes this case's canvas at once, so the next case is not built beside it.
    engine.destroyImmediate(root);
  }
}

TEST_F(Layout, TestPanelColumnIsCentredWithTenUnitsBetweenRows) {
  GameObject& root = testPanel(0);
  const UiLayout layout = UiLayout::of(*root.getComponent<Canvas>(), {600, 800});
  GameObject& grid = *root.find("Grid");
  ASSERT_EQ(grid.childCount(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The rows start at 185, 295, 405 and 515; the last ends at 615, which leaves 185 below as
    // above.
    expectRectNear(layout.find(*grid.child(i))->rect, {50, 185 + 110.0f * i, 500, 100});
  }
}

TEST_F(Layout, InactiveChildrenTakeNoCellAndAreNotLaidOut) {
  GameObject& root = testPanel(0);
  GameObject& grid = *root.find("Grid");
  grid.child(1)->setActive(false);
  const UiLayout layout = UiLayout::of(*root.getComponent<Canvas>(), {600, 800});
  // Null means the layout holds no entry for the object. It is still a child of the grid, so the
  // indices below do not shift.
  EXPECT_EQ(layout.find(*grid.child(1)), nullptr);
  // Three rows now: 320 units tall, centred in 800.
  expectRectNear(layout.find(*grid.child(0))->rect, {50, 240, 500, 100});
  // Child 2 moves up into the second row, at 240 + 100 + 10.
  expectRectNear(layout.find(*grid.child(2))->rect, {50, 350, 500, 100});
  expectRectNear(layout.find(*grid.child(3))->rect, {50, 460, 500, 100});
}

struct GridCase {
  const char* name;
  GridCorner corner;
  GridAxis axis;
  GridConstraint constraint;
  // How many cells to ask for; it has to match the length of the list of corners.
  int count;
  TextAnchor alignment;
  std::vector<Vec2> lowerLeftCorners;  // canvas units, y up, in a 300 × 200 area at the origin
};

// In the lower right case three cells form a block of 210 × 110, which the upper left alignment
// puts at x 0 to 210 and y 90 to 200. Filling starts in that block's corner, not the area's: (110,
// 90), (0, 90), then up to (110, 150). With columns first, three rows fit in 200 (3 × 50 + 2 × 10
// = 170), so the fourth cell opens a second column at x = 110.
TEST(GridLayout, FillsCellsFromTheStartCornerAlongTheStartAxis) {
  // 100 × 50 cells, 10 apart: three fit across 300 (3 × 100 + 2 × 10 = 320 does not, so two) ...
  const GridCase cases[] = {
      {"upper left, rows of two",
       GridCorner::UpperLeft,
       GridAxis::Horizontal,
       GridConstraint::Flexible,
       3,
       TextAnchor::UpperLeft,
       {{0, 150}, {110, 150}, {0, 90}}},
      {"lower right, rows of two",
       GridCorner::LowerRight,
       GridAxis::Horizontal,
       GridConstraint::Flexible,
       3,
       TextAnchor::UpperLeft,
       {{110, 90}, {0, 90}, {110, 150}}},
      {"upper left, columns first",
       GridCorner::UpperLeft,
       GridAxis::Vertical,
       GridConstraint::Flexible,
       4,
       TextAnchor::UpperLeft,
       {{0, 150}, {0, 90}, {0, 30}, {110, 150}}},
      {"fixed one column, centred",
       GridCorner::UpperLeft,
       GridAxis::Horizontal,
       GridConstraint::FixedColumnCount,
       2,
       TextAnchor::MiddleCenter,
       {{100, 105}, {100, 45}}},
      {"fixed one row, lower right",
       GridCorner::UpperLeft,
       GridAxis::Horizontal,
       GridConstraint::FixedRowCount,
       2,
       TextAnchor::LowerRight,
       {{90, 0}, {200, 0}}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    GridLayoutGroup grid;
    grid.cellSize = {100, 50};
    grid.spacing = {10, 10};
    grid.startCorner = c.corner;
    grid.startAxis = c.axis;
    grid.constraint = c.constraint;
    // Matters only to the fixed cases; the flexible ones still expect two columns. One fixed
    // column, centred, is a 100 × 110 block whose lower left corner is at ((300 - 100) / 2, (200 -
    // 110) / 2) = (100, 45).
    grid.constraintCount = 1;
    grid.childAlignment = c.alignment;
    const auto cells = grid.arrange({0, 0, 300, 200}, static_cast<std::size_t>(c.count));
    ASSERT_EQ(cells.size(), c.lowerLeftCorners.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      SCOPED_TRACE(i);
      expectRectNear(cells[i], {c.lowerLeftCorners[i].x, c.lowerLeftCorners[i].y, 100, 50});
    }
  }
}

TEST(GridLayout, PaddingShrinksTheAreaTheCellsAreAlignedIn) {
  GridLayoutGroup grid;
  grid.cellSize = {100, 50};
  // The first value comes off the left and the third off the top: x = 20 and y = 200 - 30 - 50 =
  // 120 from the bottom.
  grid.padding = {20, 0, 30, 0};
  const auto cells = grid.arrange({0, 0, 300, 200}, 1);
  ASSERT_EQ(cells.size(), 1u);
  expectRectNear(cells[0], {20, 120, 100, 50});
}

TEST_F(Layout, StretchedAnchorsWithOffsetsKeepMargins) {
  GameObject& root = canvas("Canvas");
  GameObject& panel = engine.createObject("Panel", &root);
  auto& rt = panel.addComponent<RectTransform>();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  // With the anchors in opposite corners the offsets act as margins: 10 left, 20 bottom, 30 right
  // and 40 top, the last two negative because they point inwards. At scale 1 that leaves 560 by
  // 740.
  rt.setOffsets({10, 20}, {-30, -40});
  EXPECT_EQ(rt.offsetMin(), Vec2(10, 20));
  EXPECT_EQ(rt.offsetMax(), Vec2(-30, -40));
  for (Vec2 window : {Vec2{600, 800}, Vec2{1200, 1600}}) {
    // The canvas is made with match 0, so the width alone sets the scale: 1, then 2.
    const float s = window.x / 600;
    const UiLayout layout = UiLayout::of(*root.getComponent<Canvas>(), window);
    expectRectNear(layout.find(panel)->rect, {10 * s, 40 * s, 560 * s, 740 * s});
  }
}

TEST_F(Layout, ObjectScaleShrinksASubtreeAboutItsPivotAndLocalPositionMovesIt) {
  GameObject& root = canvas("Canvas");
  GameObject& panel = element(root, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
  GameObject& child = element(panel, "Child", {0, 1}, {0, 0}, {100, 50}, {0, 1});
  panel.setLocalScale({0.5f, 0.5f, 1});
  UiLayout layout = UiLayout::of(*root.getComponent<Canvas>(), {600, 800});
  // The panel halves about its centre (300, 400); its child, pinned to the panel's upper left
  // corner, halves with it.
  expectRectNear(layout.find(panel)->rect, {200, 350, 200, 100});
  expectRectNear(layout.find(child)->rect, {200, 350, 50, 25});
  // The canvas scale of 1 times the panel's 0.5, inherited by the child.
  EXPECT_FLOAT_EQ(layout.find(child)->unitPixels, 0.5f);

  // A pop-in animation's offset: 40 units down (y up in canvas units).
  panel.setLocalScale({1, 1, 1});
  panel.setLocalPosition({0, -40, 0});
  layout = UiLayout::of(*root.getComponent<Canvas>(), {600, 800});
  // At full size the centred panel's top is at 300, and 40 units down makes it 340.
  expectRectNear(layout.find(panel)->rect, {100, 340, 400, 200});
  expectRectNear(layout.find(child)->rect, {100, 340, 100, 50});
}

TEST_F(Layout, ConstantPixelSizeAndExpandModes) {
  GameObject& root = canvas("Canvas");
  auto* scaler = root.getComponent<CanvasScaler>();
  scaler->scaleMode = ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 1.5f;
  // The window plays no part in this mode: its ratios would be 1920 / 600 = 3.2 and 1080 / 800 =
  // 1.35.
  EXPECT_FLOAT_EQ(root.getComponent<Canvas>()->scaleFor({1920, 1080}), 1.5f);
  scaler->scaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = ScreenMatchMode::Expand;
  // 1280 / 600 = 2.13 across, 720 / 800 = 0.9 down: expand keeps the whole layout visible.
  EXPECT_FLOAT_EQ(root.getComponent<Canvas>()->scaleFor({1280, 720}), 0.9f);
  // Shrink takes the larger of the two ratios, so the canvas is only 337.5 units tall here.
  scaler->screenMatchMode = ScreenMatchMode::Shrink;
  EXPECT_NEAR(root.getComponent<Canvas>()->scaleFor({1280, 720}), 2.1333f, 1e-3);
  // A minimised window lays nothing out (and divides by nothing).
  EXPECT_TRUE(UiLayout::of(*root.getComponent<Canvas>(), {0, 0}).elements().empty());
}

}  // namespace
