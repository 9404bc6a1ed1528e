/*
 * Draws one flat shape by mapping its local geometry to screen pixels and handing fills and lines
 * to the Renderer. drawWorld builds the local-to-world map and a single units-to-pixels factor,
 * then branches on the kind. Polygons and terrain are filled from triangles cached in local units,
 * so moving the object or the view costs one transform per corner, while a change to the source
 * values makes the draw methods call rebuildTriangles first. The scratch list screen_ is shared by
 * these paths and cleared before each use, and colours pass through tinted on their way out.
 */
#include "platform/render/shape_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/render/triangulate.hpp"

namespace engine {

namespace {

Color multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Trims the trailing zeros of std::to_string for error messages: "0.200000" becomes "0.2", and
// "3.000000" becomes "3." and then "3".
std::string number(float v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// The test is !(v >= 0) rather than v < 0 so that NaN, which fails every comparison, is refused
// too.
Result<void> notNegative(const char* field, float v) {
  if (!(v >= 0)) return fail("\"" + std::string(field) + "\" must be 0 or more, got " + number(v));
  return {};
}

// Strictly increasing or strictly decreasing x: each segment of the surface can be filled straight
// down as one quad.
bool monotoneInX(const std::vector<Vec2>& p) {
  bool increasing = true, decreasing = true;
  // Two equal neighbouring x values (a vertical wall) clear both flags, so such a surface is not
  // monotone.
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (!(p[i].x > p[i - 1].x)) increasing = false;
    if (!(p[i].x < p[i - 1].x)) decreasing = false;
  }
  return increasing || decreasing;
}

// Appends triangles a-b-c and a-c-d, which share the diagonal a-c; the corners must come in order
// around the quad.
void quad(std::vector<Vec2>& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

Result<void> ShapeRenderer::validate() const {
  // Checked whatever the kind is: a negative radius is refused on a rectangle too.
  for (auto [name, value] :
       {std::pair{"cornerRadius", cornerRadius}, std::pair{"radius", radius}, std::pair{"lineWidth", lineWidth},
        std::pair{"grassThickness", grassThickness}, std::pair{"outlineWidth", outlineWidth}})
    if (auto r = notNegative(name, value); !r) return r;
  if (!(size.x >= 0) || !(size.y >= 0))
    return fail("\"size\" must not be negative, got [" + number(size.x) + ", " + number(size.y) + "]");
  const auto needPoints = [&](std::size_t count, const char* what) -> Result<void> {
    if (points.size() < count)
      return fail(std::string("a ") + what + " needs at least " + std::to_string(count) + " \"points\", got " +
                  std::to_string(points.size()));
    return {};
  };
  switch (kind) {
    case ShapeKind::Polygon:
      return needPoints(3, "polygon");
    case ShapeKind::LineStrip:
      return needPoints(2, "lineStrip");
    case ShapeKind::Terrain: {
      // The count comes first because min_element on an empty list returns end(), which must not
      // be dereferenced below.
      if (auto r = needPoints(2, "terrain"); !r) return r;
      const auto lowest = std::min_element(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
      // Strict, so each part of the fill has some height. The index in the message counts from 0
      // and names the first of equally low points.
      if (!(bottom < lowest->y))
        return fail("a terrain's \"bottom\" (" + number(bottom) + ") must lie below its lowest point (y " +
                    number(lowest->y) + " at point " + std::to_string(lowest - points.begin()) + ")");
      return {};
    }
    default:
      return {};
  }
}

float ShapeRenderer::sortingDepth() const {
  return gameObject().position().z;
}

// The alphas multiply: a fill of 0.8 with a tint of 0.5 and an animation alpha of 0.5 is drawn at
// 0.2.
Color ShapeRenderer::tinted(Color c) const {
  Color out = multiply(c, color);
  out.a *= alpha_;
  return out;
}

void ShapeRenderer::rebuildTriangles() {
  // Records the values the triangles are built from; the draw methods compare against these
  // copies. A new input to the triangles needs a copy here and a comparison there, or stale shapes
  // stay on screen.
  cachedPoints_ = points;
  cachedBottom_ = bottom;
  cachedGrass_ = grassThickness;
  cachedKind_ = kind;
  cacheValid_ = true;
  fillTriangles_.clear();
  grassTriangles_.clear();
  grassAsLine_ = false;
  if (kind == ShapeKind::Polygon) {
    fillTriangles_ = triangulatedCorners(points);
    return;
  }
  if (kind != ShapeKind::Terrain || points.size() < 2) return;
  if (monotoneInX(points)) {
    fillTriangles_.reserve((points.size() - 1) * 6);
    for (std::size_t i = 1; i < points.size(); ++i) {
      const Vec2 a = points[i - 1], b = points[i];
      // From (0, 2) to (1, 3) with bottom -20, this adds the quad (0, 2), (1, 3), (1, -20), (0,
      // -20).
      quad(fillTriangles_, a, b, {b.x, bottom}, {a.x, bottom});
      if (grassThickness > 0) {
        // The strip never reaches below the fill.
        const float da = std::clamp(a.y - bottom, 0.0f, grassThickness),
                    db = std::clamp(b.y - bottom, 0.0f, grassThickness);
        quad(grassTriangles_, a, b, {b.x, b.y - db}, {a.x, a.y - da});
      }
    }
    return;
  }
  // A surface with overhangs: close it along the bottom and clip ears.
  std::vector<Vec2> outline = points;
  // Continues from the last surface point down to the bottom and back under the first one; the
  // polygon closes itself from there.
  outline.push_back({points.back().x, bottom});
  outline.push_back({points.front().x, bottom});
  fillTriangles_ = triangulatedCorners(outline);
  grassAsLine_ = grassThickness > 0;
}

std::vector<Vec2> ShapeRenderer::roundedOutline(float pixelRadius) const {
  const float hw = size.x / 2, hh = size.y / 2;
  const float r = std::clamp(cornerRadius, 0.0f, std::min(hw, hh));
  // Segments per corner grow with the square root of the on-screen radius: 16 pixels give 4 * 1.5
  // = 6 segments, so 7 points a corner and 28 in all.
  const int perCorner = std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(pixelRadius, 0.0f)) * 1.5f)), 2, 24);
  std::vector<Vec2> out;
  out.reserve(static_cast<std::size_t>(perCorner + 1) * 4);
  // In the order of the sweep below: corner 0 covers 0 to 90 degrees around the +x, +y centre,
  // corner 1 the next quarter. The straight sides are the gaps between one arc's end and the next
  // one's start.
  const Vec2 centres[4] = {{hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}, {hw - r, -hh + r}};
  for (int corner = 0; corner < 4; ++corner)
    for (int k = 0; k <= perCorner; ++k) {
      const float a = (static_cast<float>(corner) + static_cast<float>(k) / static_cast<float>(perCorner)) * kPi / 2;
      out.push_back(offset + centres[corner] + Vec2{std::cos(a), std::sin(a)} * r);
    }
  return out;
}

void ShapeRenderer::drawPolygon(Renderer& renderer, const WorldView& view, const Affine& toWorld, float unitsToPixels) {
  // bottom and grassThickness are not compared, since a polygon's triangles don't depend on them.
  if (!cacheValid_ || cachedKind_ != kind || cachedPoints_ != points) rebuildTriangles();
  screen_.clear();
  for (const Vec2& p : fillTriangles_) screen_.push_back(view.toScreen(toWorld.apply(p)));
  renderer.fillTriangles(screen_, tinted(fillColor));
  if (outlineWidth > 0) {
    screen_.clear();
    for (const Vec2& p : points) screen_.push_back(view.toScreen(toWorld.apply(p)));
    renderer.drawPolyline(screen_, outlineWidth * unitsToPixels, tinted(outlineColor), true);
  }
}

void ShapeRenderer::drawTerrain(Renderer& renderer, const WorldView& view, const Affine& toWorld) {
  if (!cacheValid_ || cachedKind_ != kind || cachedBottom_ != bottom || cachedGrass_ != grassThickness ||
      cachedPoints_ != points)
    rebuildTriangles();
  const auto drawTriangles = [&](const std::vector<Vec2>& local, Color c) {
    screen_.clear();
    screen_.reserve(local.size());
    for (const Vec2& p : local) screen_.push_back(view.toScreen(toWorld.apply(p)));
    renderer.fillTriangles(screen_, tinted(c));
  };
  drawTriangles(fillTriangles_, fillColor);
  const float unitsToPixels = std::sqrt(std::fabs(cross(toWorld.ex, toWorld.ey))) * view.pixelsPerUnit();
  if (grassAsLine_) {
    screen_.clear();
    // Shifted down by half the thickness because a polyline is centred on its path: on flat
    // ground, 0.4 of grass runs along 0.2 below the surface and covers from the surface to 0.4
    // below.
    for (const Vec2& p : points) screen_.push_back(view.toScreen(toWorld.apply(p - Vec2{0, grassThickness / 2})));
    renderer.drawPolyline(screen_, grassThickness * unitsToPixels, tinted(grassColor));
  } else if (!grassTriangles_.empty()) {
    drawTriangles(grassTriangles_, grassColor);
  }
  if (outlineWidth > 0) {
    screen_.clear();
    for (const Vec2& p : points) screen_.push_back(view.toScreen(toWorld.apply(p)));
    renderer.drawPolyline(screen_, outlineWidth * unitsToPixels, tinted(outlineColor));
  }
}

void ShapeRenderer::drawWorld(Renderer& renderer, const WorldView& view) {
  // The object's whole transform as one affine map, read once per frame.
  const GameObject& object = gameObject();
  Affine toWorld;
  // The images of the origin and the two unit axes define the map; subtracting the origin leaves
  // ex and ey as pure directions.
  toWorld.origin = object.transformPoint({0, 0});
  toWorld.ex = object.transformPoint({1, 0}) - toWorld.origin;
  toWorld.ey = object.transformPoint({0, 1}) - toWorld.origin;
  const float ppu = view.pixelsPerUnit();
  // The square root of the area scale gives one factor for widths and radii even when the axes
  // differ: a scale of 4 by 1 counts as 2, so a circle stays round and keeps the stretched shape's
  // area.
  const float unitsToPixels = std::sqrt(std::fabs(cross(toWorld.ex, toWorld.ey))) * ppu;
  // An object scaled to nothing, or with NaN or infinity in its transform, draws nothing.
  if (!(unitsToPixels > 0) || !std::isfinite(unitsToPixels)) return;
  // Axis-aligned boxes go to the renderer's rectangle fills, the fastest path on the CPU.
  const bool axisAligned = std::fabs(toWorld.ex.y) < 1e-6f && std::fabs(toWorld.ey.x) < 1e-6f;

  switch (kind) {
    case ShapeKind::Rectangle:
    case ShapeKind::RoundedRectangle: {
      // The kind is tested as well because cornerRadius is not 0 by default, and a plain rectangle
      // must stay sharp.
      const bool rounded = kind == ShapeKind::RoundedRectangle && cornerRadius > 0;
      const float pixelRadius = std::min(cornerRadius, std::min(size.x, size.y) / 2) * unitsToPixels;
      std::vector<Vec2> corners;
      if (rounded) {
        corners = roundedOutline(pixelRadius);
      } else {
        const Vec2 h = size / 2;
        corners = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
                   offset + Vec2{-h.x, h.y}};
      }
      for (auto& p : corners) p = view.toScreen(toWorld.apply(p));
      if (axisAligned) {
        const Vec2 a = view.toScreen(toWorld.apply(offset - size / 2)),
                   b = view.toScreen(toWorld.apply(offset + size / 2));
        // Opposite corners may swap sides on screen through a flipped axis, hence the minimum and
        // the absolute size.
        const Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        if (rounded)
          renderer.fillRoundedRect(box, pixelRadius, tinted(fillColor));
        else
          renderer.fillRect(box, tinted(fillColor));
      } else {
        renderer.fillPolygon(corners, tinted(fillColor));
      }
      if (outlineWidth > 0) renderer.drawPolyline(corners, outlineWidth * unitsToPixels, tinted(outlineColor), true);
      break;
    }
    case ShapeKind::Circle: {
      const Vec2 centre = view.toScreen(toWorld.apply(offset));
      const float r = radius * unitsToPixels;
      const Color fill = tinted(fillColor);
      if (outlineWidth > 0) {
        const float w = outlineWidth * unitsToPixels;
        const Color line = tinted(outlineColor);
        // With w = 4 and r = 20 the discs have radii 22 and 18. A translucent fill would let the
        // larger disc show through, so that case strokes a ring instead.
        if (fill.a >= 1) {
          // An opaque disc over a larger one: a clean ring for the price of two discs.
          renderer.fillCircle(centre, r + w / 2, line);
          renderer.fillCircle(centre, std::max(0.0f, r - w / 2), fill);
        } else {
          renderer.fillCircle(centre, r, fill);
          const int segments = std::clamp(static_cast<int>(r), 12, 96);
          std::vector<Vec2> ring;
          for (int i = 0; i < segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            ring.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
          }
          renderer.drawPolyline(ring, w, line, true);
        }
      } else {
        renderer.fillCircle(centre, r, fill);
      }
      break;
    }
    case ShapeKind::Polygon:
      // Too few points draw nothing, so drawing does not depend on validate having been called.
      if (points.size() >= 3) drawPolygon(renderer, view, toWorld, unitsToPixels);
      break;
    case ShapeKind::Terrain:
      if (points.size() >= 2) drawTerrain(renderer, view, toWorld);
      break;
    case ShapeKind::LineStrip: {
      if (points.size() < 2) break;
      screen_.clear();
      for (const Vec2& p : points) screen_.push_back(view.toScreen(toWorld.apply(p)));
      renderer.drawPolyline(screen_, lineWidth * unitsToPixels, tinted(fillColor), closed);
      break;
    }
  }
}

}  // namespace engine
