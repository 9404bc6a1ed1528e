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
  // No steeper than 45 degrees (a little less, so rounding never tips a piece over).
  const double rise = step * 0.98;
  // The hand's height at each point, the join with the road at 0 first.
  std::vector<double> wanted(static_cast<std::size_t>(steps) + 1, 0.0);
  for (int i = 1; i <= steps; ++i) wanted[i] = heightAt(x0 + step * i) - y0;
  // The road closest to the hand that never climbs faster than `rise` a point: halfway between the
  // lowest such road above every point of the hand and the highest below. Clamping forward alone
  // would lag behind each turn of the hand and reach its tops and bottoms late.
  std::vector<double> above = wanted, below = wanted;
  for (std::size_t i = 1; i < wanted.size(); ++i) {
    above[i] = std::min(above[i], above[i - 1] + rise);
    below[i] = std::max(below[i], below[i - 1] - rise);
  }
  for (std::size_t i = wanted.size() - 1; i-- > 0;) {
    above[i] = std::min(above[i], above[i + 1] + rise);
    below[i] = std::max(below[i], below[i + 1] - rise);
  }
  double y = 0;  // where the road joins the stretch
  for (int i = 1; i <= steps; ++i) {
    y = std::clamp((above[i] + below[i]) / 2, y - rise, y + rise);
    y = std::clamp(y, -79.0, 79.0);
    f.points.push_back({std::round(step * i * 100) / 100, std::round(y * 100) / 100});
  }
  return f;
}

}  // namespace editor
