/*
 * Icons are built from filled shapes and thick lines whose coordinates are fractions of a unit
 * square, so one set of numbers serves every size. drawIcon fits that square into the caller's
 * box, binds it to the renderer and colour in an IconPainter and picks the shapes by icon; the
 * more involved icons have their own functions. No state is kept between calls. Later shapes are
 * painted over earlier ones, so the order of calls within an icon matters.
 */
#include "platform/ui/ui_icons.hpp"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace engine {

namespace {

// Draws in a unit square (0..1 both ways, y down) mapped onto the icon's box.
class IconPainter {
 public:
  IconPainter(Renderer& r, const Rect& box, Color c) : r_(r), box_(box), color_(c) {}

  Color color() const { return color_; }
  // Mixing towards black with the colour's own alpha changes the shade but not the transparency;
  // lighter does the same towards white.
  Color darker() const { return lerp(color_, Color{0, 0, 0, color_.a}, 0.35f); }
  Color lighter() const { return lerp(color_, Color{1, 1, 1, color_.a}, 0.55f); }

  Vec2 at(float x, float y) const { return {box_.x + x * box_.w, box_.y + y * box_.h}; }
  // Lengths scale by the width alone, even for heights and radii. That holds only because drawIcon
  // passes a square box; in any other box shapes would no longer line up with the points from at.
  float len(float v) const { return v * box_.w; }

  void rect(float x, float y, float w, float h, Color c) const {
    r_.fillRect({at(x, y).x, at(x, y).y, len(w), len(h)}, c);
  }
  void roundRect(float x, float y, float w, float h, float radius, Color c) const {
    r_.fillRoundedRect({at(x, y).x, at(x, y).y, len(w), len(h)}, len(radius), c);
  }
  void circle(float x, float y, float radius, Color c) const { r_.fillCircle(at(x, y), len(radius), c); }
  void poly(std::initializer_list<Vec2> unitPoints, Color c) const { r_.fillPolygon(map(unitPoints), c); }
  void line(std::initializer_list<Vec2> unitPoints, float thickness, Color c) const {
    r_.drawPolyline(map(unitPoints), len(thickness), c);
  }
  // An arc about (x, y); angles in degrees, clockwise on screen (y down), from a0 to a1.
  std::vector<Vec2> arcPoints(float x, float y, float radius, float a0, float a1) const {
    // The points returned are already window pixels. They belong in polyline, or in a path whose
    // other points went through at; passing them to line or triangles would map them twice.
    std::vector<Vec2> points;
    constexpr int kSegments = 20;
    for (int i = 0; i <= kSegments; ++i) {
      const float a = (a0 + (a1 - a0) * static_cast<float>(i) / kSegments) * kDegToRad;
      points.push_back(at(x + radius * std::cos(a), y + radius * std::sin(a)));
    }
    return points;
  }
  void arc(float x, float y, float radius, float a0, float a1, float thickness, Color c) const {
    r_.drawPolyline(arcPoints(x, y, radius, a0, a1), len(thickness), c);
  }
  void polyline(const std::vector<Vec2>& pixels, float thickness, Color c) const {
    r_.drawPolyline(pixels, len(thickness), c);
  }
  // Takes unit points, three in a row for each triangle.
  void triangles(const std::vector<Vec2>& unitPoints, Color c) const {
    std::vector<Vec2> pixels;
    for (Vec2 p : unitPoints) pixels.push_back(at(p.x, p.y));
    r_.fillTriangles(pixels, c);
  }

 private:
  std::vector<Vec2> map(std::initializer_list<Vec2> unitPoints) const {
    std::vector<Vec2> pixels;
    pixels.reserve(unitPoints.size());
    for (Vec2 p : unitPoints) pixels.push_back(at(p.x, p.y));
    return pixels;
  }
  Renderer& r_;
  Rect box_;
  Color color_;
};

void speaker(const IconPainter& p) {
  // The box ends at 0.25 and the cone starts at 0.24, so the small overlap leaves no gap between
  // them.
  p.rect(0.08f, 0.36f, 0.17f, 0.28f, p.color());
  p.poly({{0.24f, 0.36f}, {0.5f, 0.13f}, {0.5f, 0.87f}, {0.24f, 0.64f}}, p.color());
}

void arrowLeft(const IconPainter& p, bool mirrored) {
  auto x = [mirrored](float v) { return mirrored ? 1 - v : v; };
  p.poly({{x(0.08f), 0.5f}, {x(0.5f), 0.14f}, {x(0.5f), 0.86f}}, p.color());
  // A mirrored rectangle needs its old right edge as its new left one: the shaft covers 0.46 to
  // 0.9, so mirrored it starts at 1 - 0.9 = 0.1 and ends at 0.54. Both ways it reaches 0.04 into
  // the head.
  const float left = mirrored ? 1 - 0.9f : 0.46f;
  p.rect(left, 0.38f, 0.44f, 0.24f, p.color());
}

void star(const IconPainter& p) {
  std::vector<Vec2> tips;
  // The centre sits below the middle because a five-pointed star reaches further up than down:
  // 0.48 to the top tip but about 0.39 to the lower ones, which puts it between 0.06 and 0.93.
  const Vec2 c{0.5f, 0.54f};
  for (int k = 0; k < 10; ++k) {
    // Even points are the outer tips and odd ones the notches between them, 36 degrees apart,
    // beginning straight up.
    const float radius = k % 2 == 0 ? 0.48f : 0.2f;
    const float a = (-90.0f + 36.0f * static_cast<float>(k)) * kDegToRad;
    tips.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
  }
  std::vector<Vec2> tris;
  // The outline is concave, but its centre sees every edge, so a fan of ten triangles fills it
  // exactly. The modulo joins the last point back to the first.
  for (int k = 0; k < 10; ++k) {
    tris.push_back(c);
    tris.push_back(tips[static_cast<std::size_t>(k)]);
    tris.push_back(tips[static_cast<std::size_t>((k + 1) % 10)]);
  }
  p.triangles(tris, p.color());
}

void retry(const IconPainter& p) {
  // The arc runs 290 degrees clockwise and leaves a gap of 70 degrees at the top for the
  // arrowhead.
  constexpr float kStart = -40, kEnd = 250, kRadius = 0.32f;
  p.arc(0.5f, 0.52f, kRadius, kStart, kEnd, 0.12f, p.color());
  // The arrowhead at the end of the arc, pointing along it.
  const float a = kEnd * kDegToRad;
  const Vec2 end{0.5f + kRadius * std::cos(a), 0.52f + kRadius * std::sin(a)};
  const Vec2 normal{std::cos(a), std::sin(a)};
  // The tangent is the normal turned a quarter clockwise on screen, the way the arc is travelled.
  // At 250 degrees the arc ends near (0.39, 0.22) and the tip lands near (0.56, 0.16), to the
  // right and slightly up, inside the gap.
  const Vec2 tangent{-std::sin(a), std::cos(a)};
  const Vec2 outer = end + normal * 0.15f, inner = end - normal * 0.15f, tip = end + tangent * 0.18f;
  p.poly({outer, tip, inner}, p.color());
}

void lock(const IconPainter& p) {
  // Leg, arch and leg form a single path, so the joints have no breaks. The arc runs from 180 over
  // the top to 360 degrees, and its ends at 0.5 - 0.18 and 0.5 + 0.18 match the legs at 0.32 and
  // 0.68.
  std::vector<Vec2> shackle;
  shackle.push_back(p.at(0.32f, 0.52f));
  for (Vec2 q : p.arcPoints(0.5f, 0.38f, 0.18f, 180, 360)) shackle.push_back(q);
  shackle.push_back(p.at(0.68f, 0.52f));
  p.polyline(shackle, 0.09f, p.color());
  // Painted after the shackle to hide the leg ends, which reach 0.04 below the body's top edge.
  p.roundRect(0.18f, 0.48f, 0.64f, 0.44f, 0.07f, p.color());
  p.circle(0.5f, 0.64f, 0.065f, p.darker());
  p.rect(0.47f, 0.64f, 0.06f, 0.15f, p.darker());
}

void coin(const IconPainter& p) {
  p.circle(0.5f, 0.5f, 0.47f, p.color());
  // The darker disc is mostly covered by the next one, which leaves a groove 0.06 wide inside the
  // rim.
  p.circle(0.5f, 0.5f, 0.37f, p.darker());
  p.circle(0.5f, 0.5f, 0.31f, p.color());
  p.roundRect(0.44f, 0.3f, 0.12f, 0.4f, 0.05f, p.darker());
  p.circle(0.34f, 0.33f, 0.07f, p.lighter());
}

void home(const IconPainter& p) {
  p.rect(0.68f, 0.14f, 0.1f, 0.24f, p.color());
  p.poly({{0.5f, 0.08f}, {0.94f, 0.5f}, {0.06f, 0.5f}}, p.color());
  // Two wall blocks and the strip joining them at the top leave the doorway, 0.4 to 0.6 across,
  // unpainted, so the background shows through it. The strip overlaps each wall by 0.01.
  p.rect(0.2f, 0.48f, 0.2f, 0.42f, p.color());
  p.rect(0.6f, 0.48f, 0.2f, 0.42f, p.color());
  p.rect(0.39f, 0.48f, 0.22f, 0.14f, p.color());
}

void trophy(const IconPainter& p) {
  // From 90 to 270 degrees the arc passes through 180 and bulges left; the other handle passes
  // through 0 and bulges right.
  p.arc(0.28f, 0.3f, 0.13f, 90, 270, 0.06f, p.color());
  p.arc(0.72f, 0.3f, 0.13f, -90, 90, 0.06f, p.color());
  p.poly({{0.26f, 0.12f}, {0.74f, 0.12f}, {0.7f, 0.42f}, {0.6f, 0.56f}, {0.4f, 0.56f}, {0.3f, 0.42f}}, p.color());
  p.rect(0.45f, 0.54f, 0.1f, 0.2f, p.color());
  p.roundRect(0.28f, 0.72f, 0.44f, 0.14f, 0.04f, p.color());
  p.circle(0.4f, 0.24f, 0.05f, p.lighter());
}

void cart(const IconPainter& p) {
  // Handle, sloping back and lower rail are one bent line; the basket is filled separately beside
  // it.
  p.line({{0.04f, 0.2f}, {0.18f, 0.2f}, {0.3f, 0.64f}, {0.84f, 0.64f}}, 0.06f, p.color());
  p.poly({{0.21f, 0.3f}, {0.94f, 0.3f}, {0.85f, 0.56f}, {0.28f, 0.56f}}, p.color());
  p.circle(0.36f, 0.8f, 0.075f, p.color());
  p.circle(0.76f, 0.8f, 0.075f, p.color());
}

// A pedal plate seen from the driver's seat: a trapezoid (narrower at its far end) with cut corners,
// rubber ribs across it in the darker shade and a light edge along its top.
struct PedalPlate {
  float top, bottom;          // y of its far and near edges
  float topHalf, bottomHalf;  // half widths there
  int ribs;
};

void pedalPlate(const IconPainter& p, const PedalPlate& plate) {
  // The size of the cut corners. The full half widths apply this far inside the top and bottom
  // edges, where the slanted sides begin and end.
  const float cut = 0.05f;
  const float t = plate.top, b = plate.bottom, th = plate.topHalf, bh = plate.bottomHalf;
  p.poly({{0.5f - th + cut, t},
          {0.5f + th - cut, t},
          {0.5f + th, t + cut},
          {0.5f + bh, b - cut},
          {0.5f + bh - cut, b},
          {0.5f - bh + cut, b},
          {0.5f - bh, b - cut},
          {0.5f - th, t + cut}},
         p.color());
  // Set in by half its thickness, so the light line's upper side lies on the plate's edge.
  p.line({{0.5f - th + cut, t + 0.012f}, {0.5f + th - cut, t + 0.012f}}, 0.024f, p.lighter());
  const float span = b - t;
  for (int k = 0; k < plate.ribs; ++k) {
    // The first and last ribs keep three quarters of a rib spacing from the plate's edges. For the
    // released accelerator the spacing is 0.75 / 5.5, about 0.136, so the ribs run from y 0.152 to
    // 0.698, both 0.102 from an edge.
    const float y = t + span * (static_cast<float>(k) + 0.75f) / (static_cast<float>(plate.ribs) + 0.5f);
    // Follows the slant of the sides at this height, less 0.06 so the rib ends short of the edge.
    const float half = th + (bh - th) * (y - t) / span - 0.06f;
    // Thins the ribs on a short plate so that gaps remain: the pressed accelerator gets 0.5 /
    // 12.8, about 0.039, instead of 0.045.
    const float thickness = std::fmin(0.045f, span / (3.2f * static_cast<float>(plate.ribs)));
    p.line({{0.5f - half, y}, {0.5f + half, y}}, thickness, p.darker());
  }
}

// The accelerator: a tall plate hinged on the floor. Pressed, it tilts away about its hinge, so its
// far edge comes down and it looks shorter.
void gasPedal(const IconPainter& p, bool pressed) {
  // Both plates end at 0.8, where the base begins, so the hinge stays put while the far edge drops
  // from 0.05 to 0.3.
  const PedalPlate plate = pressed ? PedalPlate{0.3f, 0.8f, 0.16f, 0.2f, 4} : PedalPlate{0.05f, 0.8f, 0.18f, 0.22f, 5};
  p.roundRect(0.24f, 0.8f, 0.52f, 0.13f, 0.04f, p.darker());
  pedalPlate(p, plate);
}

// The brake: a wide pad on an arm that comes down from under the dashboard. Pressed, it swings away
// from the eye: higher up and smaller.
void brakePedal(const IconPainter& p, bool pressed) {
  const PedalPlate plate =
      pressed ? PedalPlate{0.38f, 0.72f, 0.29f, 0.31f, 3} : PedalPlate{0.44f, 0.9f, 0.34f, 0.38f, 3};
  // Arm and bracket are placed from the plate's top, so they follow it when pressed. They are
  // painted first, and the plate covers their lower ends.
  p.poly({{0.44f, 0.02f}, {0.56f, 0.02f}, {0.58f, plate.top + 0.02f}, {0.42f, plate.top + 0.02f}}, p.darker());
  p.poly(
      {{0.38f, plate.top + 0.03f}, {0.62f, plate.top + 0.03f}, {0.56f, plate.top - 0.05f}, {0.44f, plate.top - 0.05f}},
      p.darker());
  pedalPlate(p, plate);
}

}  // namespace

void drawIcon(Renderer& renderer, UiIcon icon, const Rect& box, Color color, bool pressed) {
  const float side = std::fmin(box.w, box.h);
  // Written as a negated comparison so that a NaN side is turned away as well as an empty box.
  if (!(side > 0) || color.a <= 0) return;
  // A box 100 wide and 60 high gives a square of 60, moved 20 to the right.
  const Rect square{box.x + (box.w - side) / 2, box.y + (box.h - side) / 2, side, side};
  const IconPainter p(renderer, square, color);
  const Color c = color;
  // There is no default case, so a new UiIcon value draws nothing until it gets a case here.
  switch (icon) {
    case UiIcon::None:
      break;
    case UiIcon::Pause:
      p.roundRect(0.2f, 0.14f, 0.2f, 0.72f, 0.05f, c);
      p.roundRect(0.6f, 0.14f, 0.2f, 0.72f, 0.05f, c);
      break;
    case UiIcon::Play:
      p.poly({{0.26f, 0.12f}, {0.88f, 0.5f}, {0.26f, 0.88f}}, c);
      break;
    case UiIcon::SoundOn:
      speaker(p);
      // Both waves share one centre and differ only in radius, which keeps them parallel.
      p.arc(0.48f, 0.5f, 0.2f, -45, 45, 0.07f, c);
      p.arc(0.48f, 0.5f, 0.34f, -45, 45, 0.07f, c);
      break;
    case UiIcon::SoundOff:
      speaker(p);
      p.line({{0.6f, 0.36f}, {0.9f, 0.64f}}, 0.08f, c);
      p.line({{0.6f, 0.64f}, {0.9f, 0.36f}}, 0.08f, c);
      break;
    case UiIcon::Coin:
      coin(p);
      break;
    case UiIcon::ArrowLeft:
      arrowLeft(p, false);
      break;
    case UiIcon::ArrowRight:
      arrowLeft(p, true);
      break;
    case UiIcon::Home:
      home(p);
      break;
    case UiIcon::Retry:
      retry(p);
      break;
    case UiIcon::Next:
      p.poly({{0.14f, 0.14f}, {0.66f, 0.5f}, {0.14f, 0.86f}}, c);
      p.roundRect(0.7f, 0.14f, 0.16f, 0.72f, 0.04f, c);
      break;
    case UiIcon::Lock:
      lock(p);
      break;
    case UiIcon::Star:
      star(p);
      break;
    case UiIcon::Close:
      p.line({{0.2f, 0.2f}, {0.8f, 0.8f}}, 0.14f, c);
      p.line({{0.8f, 0.2f}, {0.2f, 0.8f}}, 0.14f, c);
      break;
    case UiIcon::Check:
      p.line({{0.14f, 0.52f}, {0.4f, 0.77f}, {0.87f, 0.27f}}, 0.14f, c);
      break;
    case UiIcon::Cart:
      cart(p);
      break;
    case UiIcon::Video:
      p.roundRect(0.06f, 0.26f, 0.6f, 0.48f, 0.08f, c);
      p.poly({{0.7f, 0.5f}, {0.94f, 0.3f}, {0.94f, 0.7f}}, c);
      break;
    case UiIcon::Trophy:
      trophy(p);
      break;
    case UiIcon::Menu:
      // Each bar is 0.12 high and starts 0.24 below the last, so the gaps equal the bars and the
      // group fills 0.2 to 0.8.
      for (float y : {0.2f, 0.44f, 0.68f}) p.roundRect(0.14f, y, 0.72f, 0.12f, 0.05f, c);
      break;
    case UiIcon::GasPedal:
      gasPedal(p, pressed);
      break;
    case UiIcon::BrakePedal:
      brakePedal(p, pressed);
      break;
  }
}

}  // namespace engine
