#pragma once
// The game's art: a flat shape drawn in the world, following its object's transform (position,
// rotation, scale). Sizes, radii, points and widths are in the object's local units.
//
//   rectangle         `size`, centred on `offset`
//   roundedRectangle  `size` and `cornerRadius`
//   circle            `radius`, centred on `offset`
//   polygon           `points`, a simple outline (convex or not), filled
//   terrain           `points`: the ground surface as a polyline, filled down to the local y `bottom`,
//                     with a strip of `grassColor` `grassThickness` deep along the top
//   lineStrip         `points` joined by a line `lineWidth` thick with round joints (stickman bones);
//                     `closed` joins the last point to the first. Drawn in `fillColor`.
//
// Every colour is multiplied by the tint `color` (a bone flashes by setting it) and by the alpha an
// animation sets.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/core/result.hpp"
#include "platform/render/world_drawable_component.hpp"

namespace engine {

enum class ShapeKind : std::uint8_t { Rectangle, RoundedRectangle, Circle, Polygon, Terrain, LineStrip };

template <>
struct EnumNames<ShapeKind> {
  static constexpr std::pair<ShapeKind, const char*> values[] = {
      {ShapeKind::Rectangle, "rectangle"}, {ShapeKind::RoundedRectangle, "roundedRectangle"},
      {ShapeKind::Circle, "circle"},       {ShapeKind::Polygon, "polygon"},
      {ShapeKind::Terrain, "terrain"},     {ShapeKind::LineStrip, "lineStrip"}};
};

class ShapeRenderer : public WorldDrawableComponent, public AlphaTarget {
 public:
  // Drawn by the render system, nothing to do per frame: a level has hundreds of these, and they stay
  // out of the per-frame loop (a class derived from it gets no update() either).
  ShapeRenderer() { skipFrameSteps(); }

  ShapeKind kind = ShapeKind::Rectangle;
  Vec2 offset{0, 0};
  Vec2 size{1, 1};
  float cornerRadius = 0.2f;
  float radius = 0.5f;
  std::vector<Vec2> points;
  bool closed = false;
  float lineWidth = 0.1f;
  float bottom = -20;
  float grassThickness = 0;
  Color grassColor = Color::rgb(0x6abf3a);
  Color fillColor = Color::white();
  Color outlineColor = Color::black();
  float outlineWidth = 0;  // 0: no outline
  int order = 0;           // the sorting order; lower draws first
  Color color = Color::white();

  // What is wrong with the values for this kind of shape, or ok.
  Result<void> validate() const;

  void setAlpha(float a) override { alpha_ = clamp01(a); }
  float alpha() const override { return alpha_; }

  int sortingOrder() const override { return order; }
  float sortingDepth() const override;
  void drawWorld(Renderer& renderer, const WorldView& view) override;

 private:
  struct Affine {
    Vec2 origin, ex, ey;
    Vec2 apply(Vec2 p) const { return origin + ex * p.x + ey * p.y; }
  };
  Color tinted(Color c) const;
  void drawTerrain(Renderer& renderer, const WorldView& view, const Affine& toWorld);
  void drawPolygon(Renderer& renderer, const WorldView& view, const Affine& toWorld, float unitsToPixels);
  void rebuildTriangles();
  std::vector<Vec2> roundedOutline(float pixelRadius) const;

  float alpha_ = 1;
  std::vector<Vec2> screen_;  // reused each frame

  // Triangles in local units, rebuilt only when the outline they came from changes.
  std::vector<Vec2> cachedPoints_;
  float cachedBottom_ = 0, cachedGrass_ = 0;
  ShapeKind cachedKind_ = ShapeKind::Rectangle;
  bool cacheValid_ = false;
  std::vector<Vec2> fillTriangles_;
  std::vector<Vec2> grassTriangles_;
  bool grassAsLine_ = false;  // a surface that turns back on itself: grass drawn as a line instead
};

}  // namespace engine
