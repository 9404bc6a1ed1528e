// A stroke of the pointer made into a freehand stretch: a hand that wobbles, doubles back or jerks
// up still gives a stretch the generator takes, following the hand as closely as a road can.
#include "editor/freehand_stroke.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "editor/level_draft.hpp"

using levelgen::Point;

TEST(FreehandStroke, FollowsTheHandAsARoadCan) {
  std::vector<Point> stroke;
  for (int i = 0; i <= 300; ++i) {
    const double t = i * 0.1;
    // Forward with a wobble, a step back now and then, and a jerk straight up at 20 m.
    stroke.push_back({100 + t - (i % 37 == 36 ? 0.8 : 0), 5 + std::sin(t) * 1.5 + (t > 20 && t < 20.3 ? 6 : 0)});
  }
  const levelgen::Feature f = editor::freehandFromStroke(stroke);
  ASSERT_GE(f.points.size(), 25u);
  ASSERT_LE(f.points.size(), 400u);
  Point previous;
  for (const Point& p : f.points) {
    EXPECT_GE(p.x, previous.x + 0.1);
    EXPECT_LE(std::fabs(p.y - previous.y), p.x - previous.x + 1e-9) << "at x " << p.x;
    previous = p;
  }
  EXPECT_NEAR(f.points.back().x, 30, 1) << "as long as the stroke";
  EXPECT_NEAR(f.points[9].y, std::sin(f.points[9].x) * 1.5, 0.6) << "the shape of the hand, from where it began";
  // The wobble climbs at up to 1.5 m a metre, steeper than a road: the road cuts its tops and bottoms
  // evenly instead of trailing behind each turn.
  for (const Point& p : f.points) EXPECT_NEAR(p.y, std::sin(p.x) * 1.5, 0.35) << "at x " << p.x;

  editor::LevelDraft draft(editor::newLevel("mylv1", "手"));
  draft.insertFeature(1, f);
  EXPECT_TRUE(draft.problems().empty()) << draft.problems().front().message;
}

TEST(FreehandStroke, ATapOrAStrokeBackwardsIsNoStretch) {
  EXPECT_TRUE(editor::freehandFromStroke({}).points.empty());
  EXPECT_TRUE(editor::freehandFromStroke({{3, 1}}).points.empty());
  EXPECT_TRUE(editor::freehandFromStroke({{3, 1}, {3.4, 1.2}}).points.empty());
  EXPECT_TRUE(editor::freehandFromStroke({{10, 1}, {5, 1}, {0, 2}}).points.empty());
  std::vector<Point> long_;
  for (int i = 0; i <= 5000; ++i) long_.push_back({i * 0.5, 0});
  EXPECT_EQ(editor::freehandFromStroke(long_).points.size(), 400u) << "no more points than a stretch holds";
}
