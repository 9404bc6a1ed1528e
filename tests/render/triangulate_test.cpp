// Ear clipping: every simple outline is covered exactly once, in either winding, quickly enough for
// long terrain outlines.
#include "platform/render/triangulate.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

double polygonArea(const std::vector<Vec2>& p) {
  double a = 0;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
  return std::fabs(a) / 2;
}

double trianglesArea(const std::vector<Vec2>& corners) {
  double a = 0;
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
    a += std::fabs(cross(corners[i + 1] - corners[i], corners[i + 2] - corners[i])) / 2;
  return a;
}

struct Outline {
  const char* name;
  std::vector<Vec2> points;
};

std::vector<Vec2> terrainOutline(int surfacePoints) {
  // A wavy ground with an overhang-free surface, closed along a bottom line: the shape terrain fills use.
  std::vector<Vec2> p;
  for (int i = 0; i < surfacePoints; ++i) {
    const float x = i * 0.5f;
    p.push_back({x, 3 + 2 * std::sin(x * 0.37f) + std::sin(x * 1.9f)});
  }
  p.push_back({p.back().x, -10});
  p.push_back({0, -10});
  return p;
}

class Triangulate : public ::testing::TestWithParam<Outline> {};

TEST_P(Triangulate, CoversTheAreaWithNMinusTwoTriangles) {
  std::vector<Vec2> points = GetParam().points;
  for (bool reversed : {false, true}) {
    if (reversed) std::reverse(points.begin(), points.end());
    const auto indices = triangulatePolygon(points);
    EXPECT_EQ(indices.size(), (points.size() - 2) * 3) << (reversed ? "reversed" : "as given");
    EXPECT_NEAR(trianglesArea(triangulatedCorners(points)), polygonArea(points), polygonArea(points) * 1e-4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Triangulate,
    ::testing::Values(
        Outline{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        Outline{"comb",
                {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        Outline{"spiral-ish",
                {{0, 0},
                 {6, 0},
                 {6, 6},
                 {1, 6},
                 {1, 2},
                 {4, 2},
                 {4, 4},
                 {3, 4},
                 {3, 3},
                 {2, 3},
                 {2, 5},
                 {5, 5},
                 {5, 1},
                 {0, 1}}},
        Outline{"terrain", terrainOutline(2000)}),
    [](const auto& param) {
      std::string n = param.param.name;
      std::replace(n.begin(), n.end(), '-', '_');
      return n;
    });

TEST(TriangulateEdgeCases, DegenerateInputGivesNoOrFewTriangles) {
  EXPECT_TRUE(triangulatePolygon(std::vector<Vec2>{}).empty());
  EXPECT_TRUE(triangulatePolygon(std::vector<Vec2>{{0, 0}, {1, 1}}).empty());
  // Repeated points and a closing copy of the first point are ignored.
  const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  EXPECT_EQ(triangulatePolygon(square).size(), 6u);
  EXPECT_NEAR(trianglesArea(triangulatedCorners(square)), 1, 1e-6);
  // All on one line: nothing to fill.
  EXPECT_TRUE(triangulatePolygon(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}}).empty());
  // Not a number: skipped rather than poisoning the result.
  const std::vector<Vec2> withNan{{0, 0}, {1, 0}, {std::nanf(""), 0}, {1, 1}, {0, 1}};
  EXPECT_EQ(triangulatePolygon(withNan).size(), 6u);
}

TEST(TriangulateEdgeCases, SelfIntersectingOutlineStillEnds) {
  const std::vector<Vec2> bowtie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  const auto indices = triangulatePolygon(bowtie);
  EXPECT_LE(indices.size(), 6u);
}

}  // namespace
}  // namespace engine
