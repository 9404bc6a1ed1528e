#include "editor/freehand_stroke.hpp"

#include <algorithm>
#include <cmath>

namespace editor {

namespace {
constexpr double kStep = 1.0;  // metres along the road between two points
constexpr std::size_t kMostPoints = 400;
}  // namespace

levelgen::Feature freehandFromStroke(const std::vector<levelgen::Point>& stroke) {
  levelgen::Feature f = levelgen::newFeature(levelgen::FeatureType::Freehand);
  f.points.clear();
  if (stroke.size() < 2) return f;
  // The stroke as the road sees it: only forward (a hand that goes back a little is ignored there).
  std::vector<levelgen::Point> forward = {stroke.front()};
  for (const auto& p : stroke)
    if (p.x > forward.back().x + 1e-6) forward.push_back(p);
  const double x0 = forward.front().x, y0 = forward.front().y;
  const double length = forward.back().x - x0;
  if (length < kStep) return f;
  auto heightAt = [&](double x) {
    auto it = std::lower_bound(forward.begin(), forward.end(), x, [](const auto& p, double v) { return p.x < v; });
    if (it == forward.begin()) return it->y;
    if (it == forward.end()) return forward.back().y;
    const auto& b = *it;
    const auto& a = *(it - 1);
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
  };
  const int steps = std::min<int>(static_cast<int>(kMostPoints), static_cast<int>(std::floor(length / kStep)));
  const double step = length / steps;
  double y = 0;
  for (int i = 1; i <= steps; ++i) {
    const double x = step * i;
    const double wanted = heightAt(x0 + x) - y0;
    // No steeper than 45 degrees: the road follows the hand as closely as a vehicle can take it.
    y = std::clamp(wanted, y - step * 0.98, y + step * 0.98);
    y = std::clamp(y, -79.0, 79.0);
    f.points.push_back({std::round(x * 100) / 100, std::round(y * 100) / 100});
  }
  return f;
}

}  // namespace editor
