#include "levelgen/terrain.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace levelgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Walls of pits, drops and steps lean this much per metre of height: x stays strictly increasing.
constexpr double kWallLean = 0.06;

// Smooth 0..1 with level ends (half a cosine wave).
double ease(double t) {
  return (1 - std::cos(kPi * std::clamp(t, 0.0, 1.0))) / 2;
}

class SurfaceBuilder {
 public:
  explicit SurfaceBuilder(Terrain& t) : t_(t) {}

  Point cursor() const { return t_.surface.back(); }
  void start(Point p) { t_.surface.push_back(p); }

  void lineTo(double x, double y) {
    // Neighbours closer than this would be welded by Box2D; the generator never asks for that, but
    // rounding may bring two sample points together.
    if (x <= cursor().x + 0.02) {
      t_.surface.back().y = y;
      return;
    }
    t_.surface.push_back({x, y});
  }

  // Samples y = f(t), t 0..1, from the cursor to x1 every `step` metres at most.
  void curveTo(double x1, double step, const std::function<double(double)>& f) {
    const double x0 = cursor().x;
    const int n = std::max(1, static_cast<int>(std::ceil((x1 - x0) / step - 1e-9)));
    for (int k = 1; k <= n; ++k) {
      const double t = static_cast<double>(k) / n;
      lineTo(x0 + (x1 - x0) * t, f(t));
    }
  }

  // A steep wall from the cursor to height y, leaning so that x still grows.
  void wallTo(double y) {
    const Point c = cursor();
    lineTo(c.x + std::max(0.04, std::fabs(y - c.y) * kWallLean), y);
  }

 private:
  Terrain& t_;
};

void layHills(SurfaceBuilder& b, const Feature& f, LevelRandom rnd) {
  const Point s = b.cursor();
  const int bumps = std::max(1, static_cast<int>(std::lround(f.length / f.wavelength)));
  // Hill widths and heights vary by the jitter; the widths still add up to the stretch.
  std::vector<double> widths(bumps), heights(bumps);
  double total = 0;
  for (int i = 0; i < bumps; ++i) {
    widths[i] = 1 + f.jitter * rnd.range(-0.45, 0.45);
    heights[i] = f.height * (1 - f.jitter * rnd.range(0, 0.6));
    total += widths[i];
  }
  double x = s.x;
  for (int i = 0; i < bumps; ++i) {
    const double w = widths[i] * f.length / total;
    const double x0 = x, x1 = (i == bumps - 1) ? s.x + f.length : x + w;
    const double h = heights[i];
    b.curveTo(x1, std::min(1.0, (x1 - x0) / 10), [&](double t) {
      const double along = (x0 + (x1 - x0) * t - s.x) / f.length;
      return s.y + f.rise * ease(along) + h * (1 - std::cos(2 * kPi * t)) / 2;
    });
    x = x1;
  }
}

void layRamp(SurfaceBuilder& b, const Feature& f) {
  const Point s = b.cursor();
  const double wallRun = std::max(0.04, f.drop * kWallLean);
  const double lipX = s.x + f.length - wallRun;
  // A kicker: level where it starts, steepest at the lip.
  b.curveTo(lipX, 0.5, [&](double t) { return s.y + f.height * std::pow(t, 1.6); });
  b.wallTo(s.y + f.height - f.drop);
}

void layPit(SurfaceBuilder& b, Terrain& t, double width, double depth, double step, std::size_t feature) {
  const Point s = b.cursor();
  const double floor = std::min(s.y, s.y + step) - depth;
  const double landing = s.y + step;
  const double chamfer = 0.15;
  b.wallTo(floor);
  const double landingWall = std::max(0.04, (landing - chamfer - floor) * kWallLean);
  b.lineTo(s.x + width - chamfer - landingWall, floor);
  b.lineTo(s.x + width - chamfer, landing - chamfer);
  // The landing edge is bevelled so that a wheel meeting it rolls up instead of catching.
  b.lineTo(s.x + width, landing);
  t.pits.push_back({s.x, s.x + width, floor, feature});
}

void laySteps(SurfaceBuilder& b, const Feature& f) {
  for (int i = 0; i < f.count; ++i) {
    const Point s = b.cursor();
    const double riser = std::max(0.04, std::fabs(f.rise) * kWallLean);
    const double bevel = std::min(0.12, std::fabs(f.rise) / 3);
    const double end = s.x + f.run;
    b.lineTo(end - riser - bevel, s.y);
    if (f.rise > 0) {
      // Up: the riser, then a bevelled nose to roll over.
      b.lineTo(end - bevel, s.y + f.rise - bevel);
      b.lineTo(end, s.y + f.rise);
    } else {
      // Down: a rounded nose, then the drop.
      b.lineTo(end - riser, s.y - bevel);
      b.lineTo(end, s.y + f.rise);
    }
  }
}

void layBumps(SurfaceBuilder& b, const Feature& f) {
  const double width = std::min(f.spacing * 0.7, std::max(1.0, f.height * 6));
  for (int i = 0; i < f.count; ++i) {
    const Point s = b.cursor();
    const double lead = (f.spacing - width) / 2;
    b.lineTo(s.x + lead, s.y);
    const Point c = b.cursor();
    b.curveTo(c.x + width, width / 10, [&](double t) {
      const double v = std::sin(kPi * t);
      return c.y + f.height * v * v;
    });
    b.lineTo(s.x + f.spacing, s.y);
  }
}

}  // namespace

Terrain buildTerrain(const LevelDescription& level) {
  Terrain t;
  SurfaceBuilder b(t);
  const LevelRandom base(level.seed);

  // The pad behind the spawn point, closed by a wall.
  b.start({kLeftWallX, kWallHeight});
  b.curveTo(kLeftWallX + 4, 1, [](double u) { return kWallHeight * (1 - ease(u)); });
  b.lineTo(0, 0);

  for (std::size_t i = 0; i < level.features.size(); ++i) {
    const Feature& f = level.features[i];
    const Point s = b.cursor();
    t.featureStarts.push_back(s.x);
    switch (f.type) {
      case FeatureType::Flat:
        b.lineTo(s.x + f.length, s.y);
        break;
      case FeatureType::Hills:
        layHills(b, f, base.fork(1000 + i));
        break;
      case FeatureType::Climb:
        b.curveTo(s.x + f.length, 1, [&](double u) { return s.y + f.height * ease(u); });
        break;
      case FeatureType::Ramp:
        layRamp(b, f);
        break;
      case FeatureType::Gap:
        layPit(b, t, f.width, f.depth, f.step, i);
        break;
      case FeatureType::Steps:
        laySteps(b, f);
        break;
      case FeatureType::Bridge:
        layPit(b, t, f.width, f.depth, 0, i);
        t.bridges.push_back({s.x, s.x + f.width, s.y, f.planks, i});
        break;
      case FeatureType::Bumps:
        layBumps(b, f);
        break;
      case FeatureType::Hole:
        layPit(b, t, f.width, f.depth, f.step, i);
        t.pits.back().deadly = true;
        break;
      case FeatureType::Freehand:
        for (const Point& p : f.points) b.lineTo(s.x + p.x, s.y + p.y);
        break;
    }
  }

  // The run-out to the far wall.
  const Point last = b.cursor();
  t.roadEnd = level.length;
  b.lineTo(level.length, last.y);
  b.curveTo(level.length + kWallRun, 1, [&](double u) { return last.y + kWallHeight * ease(u); });

  // Rounded to what the scene file holds, so that every later step sees the same numbers.
  for (Point& p : t.surface) {
    p.x = std::round(p.x * 1000) / 1000;
    p.y = std::round(p.y * 1000) / 1000;
  }
  return t;
}

double Terrain::heightAt(double x) const {
  if (surface.empty()) return 0;
  if (x <= surface.front().x) return surface.front().y;
  if (x >= surface.back().x) return surface.back().y;
  auto it = std::upper_bound(surface.begin(), surface.end(), x, [](double v, const Point& p) { return v < p.x; });
  const Point& b = *it;
  const Point& a = *(it - 1);
  const double u = (x - a.x) / (b.x - a.x);
  return a.y + (b.y - a.y) * u;
}

double Terrain::lowestBetween(double from, double to) const {
  double low = std::min(heightAt(from), heightAt(to));
  for (const Point& p : surface)
    if (p.x > from && p.x < to) low = std::min(low, p.y);
  return low;
}

double Terrain::highestBetween(double from, double to) const {
  double high = std::max(heightAt(from), heightAt(to));
  for (const Point& p : surface)
    if (p.x > from && p.x < to) high = std::max(high, p.y);
  return high;
}

int Terrain::pitAt(double x, double margin) const {
  for (std::size_t i = 0; i < pits.size(); ++i)
    if (x > pits[i].from - margin && x < pits[i].to + margin) return static_cast<int>(i);
  return -1;
}

double Terrain::minY() const {
  double low = std::numeric_limits<double>::max();
  for (const Point& p : surface) low = std::min(low, p.y);
  return low;
}

double Terrain::maxY() const {
  double high = std::numeric_limits<double>::lowest();
  for (const Point& p : surface) high = std::max(high, p.y);
  return high;
}

}  // namespace levelgen
