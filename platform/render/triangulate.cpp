#include "platform/render/triangulate.hpp"

#include <cmath>

namespace engine {

namespace {

double area2(std::span<const Vec2> p) {
  double a = 0;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    a += static_cast<double>(p[j].x) * p[i].y - static_cast<double>(p[i].x) * p[j].y;
  return a;
}

// Twice the signed area of (a, b, c), positive when counter-clockwise (y up).
double orient(Vec2 a, Vec2 b, Vec2 c) {
  return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
         (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

bool insideOrOn(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return orient(a, b, p) >= 0 && orient(b, c, p) >= 0 && orient(c, a, p) >= 0;
}

}  // namespace

std::vector<std::uint32_t> triangulatePolygon(std::span<const Vec2> points) {
  std::vector<std::uint32_t> out;
  // Drop repeated points (including a closing point equal to the first); they make zero-length edges.
  std::vector<std::uint32_t> ring;
  ring.reserve(points.size());
  for (std::uint32_t i = 0; i < points.size(); ++i) {
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) continue;
    if (!ring.empty() && points[ring.back()] == points[i]) continue;
    ring.push_back(i);
  }
  while (ring.size() > 1 && points[ring.front()] == points[ring.back()]) ring.pop_back();
  const std::size_t n = ring.size();
  if (n < 3) return out;

  std::vector<Vec2> pts(n);
  for (std::size_t i = 0; i < n; ++i) pts[i] = points[ring[i]];
  // Work counter-clockwise; the original winding is kept in the output by index mapping only.
  const bool ccw = area2(pts) > 0;

  std::vector<std::size_t> prev(n), next(n);
  for (std::size_t i = 0; i < n; ++i) {
    prev[i] = ccw ? (i + n - 1) % n : (i + 1) % n;
    next[i] = ccw ? (i + 1) % n : (i + n - 1) % n;
  }
  std::vector<char> reflex(n, 0);
  const auto updateReflex = [&](std::size_t i) { reflex[i] = orient(pts[prev[i]], pts[i], pts[next[i]]) <= 0; };
  for (std::size_t i = 0; i < n; ++i) updateReflex(i);

  const auto isEar = [&](std::size_t i) {
    if (reflex[i]) return false;
    const Vec2 a = pts[prev[i]], b = pts[i], c = pts[next[i]];
    // Only reflex corners can lie inside an ear of a simple polygon.
    for (std::size_t j = next[next[i]]; j != prev[i]; j = next[j]) {
      if (!reflex[j]) continue;
      if (pts[j] == a || pts[j] == b || pts[j] == c) continue;
      if (insideOrOn(pts[j], a, b, c)) return false;
    }
    return true;
  };

  out.reserve((n - 2) * 3);
  std::size_t remaining = n;
  std::size_t current = 0;
  std::size_t sinceLastEar = 0;
  while (remaining > 3) {
    const bool ear = isEar(current);
    // A full round without an ear means the polygon is not simple (or is numerically degenerate):
    // clip anyway so that the loop always ends.
    if (ear || sinceLastEar > remaining) {
      const std::size_t p = prev[current], nx = next[current];
      if (orient(pts[p], pts[current], pts[nx]) != 0) {
        out.push_back(ring[p]);
        out.push_back(ring[current]);
        out.push_back(ring[nx]);
      }
      next[p] = nx;
      prev[nx] = p;
      --remaining;
      updateReflex(p);
      updateReflex(nx);
      current = p;
      sinceLastEar = 0;
    } else {
      current = next[current];
      ++sinceLastEar;
    }
  }
  const std::size_t a = prev[current], c = next[current];
  if (orient(pts[a], pts[current], pts[c]) != 0) {
    out.push_back(ring[a]);
    out.push_back(ring[current]);
    out.push_back(ring[c]);
  }
  return out;
}

std::vector<Vec2> triangulatedCorners(std::span<const Vec2> points) {
  std::vector<Vec2> corners;
  for (std::uint32_t i : triangulatePolygon(points)) corners.push_back(points[i]);
  return corners;
}

}  // namespace engine
