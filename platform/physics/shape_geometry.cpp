/*
 * Precomputes how a collider's points map into its body's frame and decides whether outlines and
 * sizes may go on to Box2D. The checks keep no state, stop at the first fault and return it as
 * text. In the polygon check the order matters: the count and spacing tests run first, so the turn
 * tests work on at least three distinct points.
 */
#include "platform/physics/shape_geometry.hpp"

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::physics {

ShapeFrame ShapeFrame::make(Vec2 position, float rotationDegrees, Vec2 scale) {
  ShapeFrame f;
  f.position = position;
  const float r = rotationDegrees * kDegToRad;
  f.cosine = std::cos(r);
  f.sine = std::sin(r);
  f.scale = scale;
  return f;
}

float ShapeFrame::length(float local) const {
  // Absolute values keep a mirrored axis from giving a negative length: with scale (-2, 1) a
  // radius of 0.5 becomes 1.
  return local * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

float minimumPointSpacing() {
  return b2_linearSlop;
}

std::string formatPoint(Vec2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "[%g, %g]", static_cast<double>(p.x), static_cast<double>(p.y));
  return buf;
}

float signedArea2(std::span<const Vec2> points) {
  float a = 0;
  // The modulo joins the last point to the first. The unit square (0,0), (1,0), (1,1), (0,1) sums
  // to 0 + 1 + 1 + 0 = 2; an empty span skips the loop and gives 0.
  for (std::size_t i = 0; i < points.size(); ++i) a += cross(points[i], points[(i + 1) % points.size()]);
  return a;
}

namespace {
bool tooClose(Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  // Squares are compared, so no root is needed; a distance exactly equal to the spacing already
  // counts as too close.
  return dot(d, d) <= minimumPointSpacing() * minimumPointSpacing();
}
}  // namespace

Result<void> checkConvexPolygon(std::span<const Vec2> points) {
  const std::size_t n = points.size();
  if (n < 3) return fail("a polygon needs at least 3 points, got " + std::to_string(n));
  if (n > static_cast<std::size_t>(b2_maxPolygonVertices))
    return fail("a polygon may have at most " + std::to_string(b2_maxPolygonVertices) + " points, got " +
                std::to_string(n) + " (split it into several colliders)");
  // Every pair is compared, not just neighbours, because points far apart in the order can still
  // coincide.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (tooClose(points[i], points[j]))
        return fail("points " + std::to_string(i) + " and " + std::to_string(j) + " (" + formatPoint(points[i]) + ", " +
                    formatPoint(points[j]) + ") are closer than " + std::to_string(minimumPointSpacing()) + " m");
  // Every turn must go the same way, and none may be straight.
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
    const Vec2 e1 = b - a, e2 = c - b;
    const float turn = cross(e1, e2);
    const float scale = e1.length() * e2.length();
    // Dividing turn by scale would give the sine of the corner's angle, so the tolerance doesn't
    // depend on the polygon's size. An edge that doubles straight back also has sine 0 and fails
    // here.
    if (std::fabs(turn) <= 1e-6f * scale)
      return fail("points " + std::to_string(i) + ", " + std::to_string((i + 1) % n) + " and " +
                  std::to_string((i + 2) % n) + " lie on a line");
    const int s = turn > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return fail("the polygon is not convex: it turns the other way at point " + std::to_string((i + 1) % n) + " " +
                  formatPoint(b));
  }
  // A star (a pentagram) turns the same way at every corner yet winds twice: its turns add up to more
  // than one full circle.
  float total = 0;
  // Turns of a convex outline add up to 2π, or -2π when clockwise, hence the absolute value below.
  // A pentagram makes five turns of 144°, 720° in all, and fails; the 0.01 absorbs rounding.
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
    total += std::atan2(cross(b - a, c - b), dot(b - a, c - b));
  }
  if (std::fabs(total) > 2 * kPi + 0.01f) return fail("the polygon is not convex: its outline crosses itself");
  return {};
}

Result<void> checkChain(std::span<const Vec2> points, bool loop) {
  const std::size_t n = points.size();
  const std::size_t needed = loop ? 3 : 2;
  if (n < needed)
    return fail(std::string(loop ? "a closed edge loop" : "an edge chain") + " needs at least " +
                std::to_string(needed) + " points, got " + std::to_string(n));
  // Only neighbours are compared, so a chain may cross itself or return to an earlier point.
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (tooClose(points[i], points[i + 1]))
      return fail("points " + std::to_string(i) + " and " + std::to_string(i + 1) + " (" + formatPoint(points[i]) +
                  ") are closer than " + std::to_string(minimumPointSpacing()) + " m");
  if (loop && tooClose(points[n - 1], points[0]))
    return fail("the last point " + formatPoint(points[n - 1]) +
                " repeats the first: a loop closes by itself, leave the last point out");
  return {};
}

Result<void> checkPositive(const char* what, float value) {
  // Infinity would pass the comparison alone, so finiteness is tested too.
  if (std::isfinite(value) && value > 0) return {};
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s must be greater than 0, got %g", what, static_cast<double>(value));
  return fail(buf);
}

}  // namespace engine::physics
