/*
 * Turns obstacles, bridge spans, the finish flag and scenery into JSON scene objects. Small
 * helpers build the drawn shapes, the builders in the anonymous namespace join them with colliders
 * and bodies, and the functions at the end choose a builder and work out where its object stands.
 * Heights come from the terrain, and an object's own points are relative to its position, so
 * ground levels are converted by subtracting the ground height at that position. No state is kept
 * between calls; the one outside influence is the random generator passed in for scenery, whose
 * draws must keep their order for a level to come out the same.
 */
#include "levelgen/scene_art.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace levelgen {

namespace {

Json pt(double x, double y) {
  return xy(x, y);
}

// Only x is multiplied by `sx`; y and the order of the points stay as given. The order matters
// because the same array can serve as a collider outline and as a drawn one.
Json poly(std::initializer_list<std::pair<double, double>> list, double sx = 1) {
  Json out = Json::array();
  for (auto& [x, y] : list) out.push_back(pt(x * sx, y));
  return out;
}

// Points given nose-first (facing -x), mirrored when the thing faces the other way.
Json mirrored(Json pts, bool mirror) {
  if (!mirror) return pts;
  Json out = Json::array();
  // Negating x alone would turn a counter-clockwise outline into a clockwise one. Walking the list
  // backwards as well keeps the winding: (-2, 0), (2, 0), (2, 1) becomes (-2, 1), (-2, 0), (2, 0),
  // still counter-clockwise.
  for (auto it = pts.rbegin(); it != pts.rend(); ++it)
    out.push_back(pt(-(*it)[0].get<double>(), (*it)[1].get<double>()));
  return out;
}

// Returns a bare component, not an object, so the caller can hang it on the object that carries
// the collider or on a child with its own drawing order.
Json polygonFill(const Json& pts, const std::string& fill, const std::string& outline, int order, double width = 0.05) {
  return component("ShapeRenderer", {{"kind", "polygon"},
                                     {"points", pts},
                                     {"fillColor", fill},
                                     {"outlineColor", outline},
                                     {"outlineWidth", width},
                                     {"sortingOrder", order}});
}

// The points are joined in the order given and the strip is not closed, so a closed frame has to
// come back to its start. The line's colour travels in `fillColor`.
Json line(const std::string& name, int order, Json pts, double width, const std::string& colour) {
  return drawing(name, "lineStrip", order, {{"points", std::move(pts)}, {"lineWidth", width}, {"fillColor", colour}});
}

Json disc(const std::string& name, int order, double x, double y, double r, const std::string& colour) {
  return drawing(name, "circle", order, {{"offset", pt(x, y)}, {"radius", r3(r)}, {"fillColor", colour}});
}

// `x` and `y` are the middle of the rectangle, not a corner: a trunk 2.0 high that should stand on
// the ground is placed at y = 1.0.
Json rect(const std::string& name, int order, double x, double y, double w, double h, const std::string& colour) {
  return drawing(name, "rectangle", order, {{"offset", pt(x, y)}, {"size", pt(w, h)}, {"fillColor", colour}});
}

// `x` and `y` are the crate's centre, so the caller adds half the size to the ground height.
Json crate(const std::string& name, double x, double y, double size) {
  // The two crossed planks reach 0.38 of the size from the centre, short of the edge at 0.5. For a
  // crate of size 1 they run from -0.38 to 0.38 and stay inside the outline.
  const double a = size * 0.38;
  return Obj(name)
      .tag("box")
      .at(x, y)
      .component(component("Rigidbody2D", {{"mass", 3}}))
      .component(component("BoxCollider2D", {{"size", pt(size, size)}, {"friction", 0.35}}))
      .component(component("ShapeRenderer", {{"kind", "roundedRectangle"},
                                             {"size", pt(size, size)},
                                             {"cornerRadius", 0.06},
                                             {"fillColor", "#c98a4b"},
                                             {"outlineColor", "#6e4320"},
                                             {"outlineWidth", 0.05},
                                             {"sortingOrder", kObstacleOrder}}))
      .child(line("plankA", kObstacleOrder + 1, Json::array({pt(-a, -a), pt(a, a)}), 0.07, "#8a5a2b"))
      .child(line("plankB", kObstacleOrder + 1, Json::array({pt(-a, a), pt(a, -a)}), 0.07, "#8a5a2b"));
}

// A low rounded rock half sunk into the ground: a bump to ride over. `sink` reaches the ground
// under both of its ends on a slope.
Json stone(const std::string& name, double x, double ground, double sink, double w, double h) {
  // The underside lies 0.3 below the lowest ground under the stone. With the ground at its middle
  // 0.2 higher than that lowest point, `sink` is 0.2 and `b` is -0.5, so no gap opens at the
  // downhill end.
  const double b = -0.3 - sink;
  // Counter-clockwise from the bottom left, and convex. Eight corners are also Box2D's default
  // limit for one polygon, so keep both properties in mind when reshaping the stone. The collider
  // and the drawing share these points.
  const Json pts = poly({{-w / 2, b},
                         {w / 2, b},
                         {w * 0.5, 0},
                         {w * 0.3, h * 0.75},
                         {w * 0.08, h},
                         {-w * 0.15, h * 0.95},
                         {-w * 0.33, h * 0.55},
                         {-w * 0.5, 0}});
  return Obj(name)
      .tag("stone")
      .at(x, ground)
      .component(component("PolygonCollider2D", {{"points", pts}, {"friction", 0.7}}))
      .component(polygonFill(pts, "#8e969c", "#4f565c", kObstacleOrder))
      .child(line("shine", kObstacleOrder + 1, Json::array({pt(-w * 0.18, h * 0.72), pt(w * 0.1, h * 0.86)}), 0.06,
                  "#c3c9ce"));
}

// A straw bale lying on the road, long and low: knocked, it slides and tumbles out of the way.
Json bale(const std::string& name, double x, double ground) {
  const double w = 1.1, h = 0.5;
  Obj o(name);
  // The origin is the bale's centre. On ground at height 2 it starts at 2 + 0.25 + 0.01 = 2.26, a
  // hair above the road, so that the physics does not begin with two overlapping bodies to push
  // apart.
  o.tag("bulk").at(x, ground + h / 2 + 0.01);
  // The angular damping takes the spin out of a bale that has been knocked over, so it comes to
  // rest instead of rolling on.
  o.component(component("Rigidbody2D", {{"mass", 15}, {"angularDamping", 1}}));
  o.component(component("BoxCollider2D", {{"size", pt(w, h)}, {"friction", 0.5}}));
  o.component(component("ShapeRenderer", {{"kind", "roundedRectangle"},
                                          {"size", pt(w, h)},
                                          {"cornerRadius", 0.12},
                                          {"fillColor", "#e8c25a"},
                                          {"outlineColor", "#9c7a22"},
                                          {"outlineWidth", 0.05},
                                          {"sortingOrder", kObstacleOrder}}));
  for (int i = 0; i < 3; ++i) {
    // Splits the height into quarters and uses the three inner lines: -0.125, 0 and 0.125 for a
    // bale 0.5 high.
    const double y = -h / 2 + h * (i + 1) / 4;
    o.child(line("straw" + std::to_string(i), kObstacleOrder + 1, Json::array({pt(-w * 0.4, y), pt(w * 0.4, y)}), 0.03,
                 "#b8922e"));
  }
  // Both bands stop 0.04 short of the top and bottom edges, which keeps their ends off the
  // outline.
  o.child(line("bandLeft", kObstacleOrder + 1, Json::array({pt(-w * 0.22, -h / 2 + 0.04), pt(-w * 0.22, h / 2 - 0.04)}),
               0.05, "#8d6e2a"));
  o.child(line("bandRight", kObstacleOrder + 1, Json::array({pt(w * 0.22, -h / 2 + 0.04), pt(w * 0.22, h / 2 - 0.04)}),
               0.05, "#8d6e2a"));
  return o;
}

// A wrecked car to drive over, its bonnet towards the oncoming vehicle unless it faces right. The
// collider is the body's convex outline (the bonnet's dip is drawn, not felt).
Json wreck(const std::string& name, double x, double ground, double sink, const std::string& colour, bool faceRight) {
  // As with the stone, the collider goes 0.3 below the lowest ground under the car, so that a
  // wheel meets its sloping nose and not an open gap under it.
  const double b = -0.3 - sink;
  // A low nose and a long bonnet line that a small wheel rolls up; from behind it is a wall.
  const Json hull =
      mirrored(poly({{-2.1, b}, {2.0, b}, {2.0, 0.7}, {0.8, 1.22}, {-0.5, 1.22}, {-2.1, 0.2}}), faceRight);
  // Separate from the collider in two ways. It ends at -0.05 instead of reaching into the ground,
  // and it has the bonnet's dip: at x = -1.1 it is drawn at 0.72, where the straight collider edge
  // passes at about 0.84. A concave outline like this one would not do as a single convex
  // collider.
  const Json body = mirrored(poly({{-2.05, 0.12},
                                   {-2.05, -0.05},
                                   {2.0, -0.05},
                                   {2.0, 0.7},
                                   {1.55, 0.78},
                                   {0.8, 1.22},
                                   {-0.5, 1.22},
                                   {-1.1, 0.72},
                                   {-1.9, 0.52}}),
                             faceRight);
  const Json glass = mirrored(poly({{-0.95, 0.76}, {-0.45, 1.14}, {0.72, 1.14}, {1.3, 0.78}}), faceRight);
  // Lines, discs and rectangles have no winding to preserve, so a sign on x is enough to mirror
  // them. Facing right, the front wheel moves from -1.25 to 1.25, to the same side as the mirrored
  // nose.
  const double s = faceRight ? -1 : 1;
  return Obj(name)
      .tag("car")
      .at(x, ground)
      .component(component("PolygonCollider2D", {{"points", hull}, {"friction", 0.6}}))
      .component(polygonFill(body, colour, shade(colour, 0.55), kObstacleOrder))
      .child(Obj("glass").component(polygonFill(glass, "#b3e5fc", "#455a64", kObstacleOrder + 1, 0.04)))
      .child(line("pillar", kObstacleOrder + 2, Json::array({pt(0.2 * s, 1.14), pt(0.2 * s, 0.78)}), 0.07,
                  shade(colour, 0.55)))
      .child(line("dent", kObstacleOrder + 1, Json::array({pt(-1.6 * s, 0.4), pt(-1.2 * s, 0.3), pt(-0.9 * s, 0.42)}),
                  0.05, shade(colour, 0.6)))
      .child(disc("wheelBack", kObstacleOrder + 1, 1.35 * s, 0.05, 0.36, "#263238"))
      .child(disc("wheelFront", kObstacleOrder + 1, -1.25 * s, 0.05, 0.36, "#263238"))
      .child(disc("hubBack", kObstacleOrder + 2, 1.35 * s, 0.05, 0.13, "#b0bec5"))
      .child(disc("hubFront", kObstacleOrder + 2, -1.25 * s, 0.05, 0.13, "#b0bec5"))
      .child(rect("lamp", kObstacleOrder + 2, -1.98 * s, 0.32, 0.08, 0.14, "#fff59d"));
}

// Measured from the ground under the container's middle, which is the origin of its object; on a
// slope the roof stays level at that height.
constexpr double kContainerHeight = 2.6;
constexpr double kContainerRampSlope = 0.34;  // about 19 degrees: every vehicle drives up it

// A shipping container with wooden ramps up to its roof and down from it.
Json container(const std::string& name, const Obstacle& o, const Terrain& terrain, double x, double ground) {
  const double h = kContainerHeight, half = o.length / 2;
  // The box's bottom relative to the origin, 0.4 below the lowest ground under it. With ground 3
  // and a lowest point of 2.5, `low` is -0.9.
  const double low = terrain.lowestBetween(x - half, x + half) - ground - 0.4;
  const std::string dark = shade(o.color, 0.6);
  Obj c(name);
  c.tag("container").at(x, ground);
  // A box is given by its centre and size, so the span from `low` to `h` has to be converted. For
  // -0.9 to 2.6 the centre is 0.85 and the height 3.5. The drawing uses the same numbers, and the
  // two must change together.
  c.component(component("BoxCollider2D",
                        {{"offset", pt(0, (h + low) / 2)}, {"size", pt(o.length, h - low)}, {"friction", 0.7}}));
  c.component(component("ShapeRenderer", {{"kind", "rectangle"},
                                          {"offset", pt(0, (h + low) / 2)},
                                          {"size", pt(o.length, h - low)},
                                          {"fillColor", o.color},
                                          {"outlineColor", dark},
                                          {"outlineWidth", 0.06},
                                          {"sortingOrder", kObstacleOrder}}));
  // Rounded down: a length of 6 gives 13 parts and so 12 ribs, as the loop leaves out both ends,
  // where the outline already runs. A container shorter than 0.9 gets no ribs.
  const int ribs = static_cast<int>(o.length / 0.45);
  for (int i = 1; i < ribs; ++i) {
    const double rx = -half + o.length * i / ribs;
    c.child(
        line("rib" + std::to_string(i), kObstacleOrder + 1, Json::array({pt(rx, 0.15), pt(rx, h - 0.15)}), 0.05, dark));
  }
  c.child(rect("doorBar", kObstacleOrder + 2, half - 0.35, h / 2, 0.08, h - 0.3, shade(o.color, 1.35)));
  // The horizontal run that gives the wanted slope on level ground: 2.6 / 0.34, about 7.65. The
  // run stays fixed while the foot follows the terrain, so a foot lower than the container's
  // middle makes a steeper ramp and a higher one a gentler ramp.
  const double rampLen = h / kContainerRampSlope;
  auto ramp = [&](const std::string& rampName, bool in) {
    // From the foot on the ground to the container's top edge, filled down into the ground.
    const double footX = in ? -half - rampLen : half + rampLen;
    const double edgeX = in ? -half : half;
    // The terrain is asked with a world x, while the result is stored relative to the container.
    // The ramp sets no position of its own, so its points share the container's origin.
    const double foot = terrain.heightAt(x + footX) - ground;
    // Uses the deeper of the foot and the container's bottom, so that the underside never lies
    // above the foot. With a foot at 0 and `low` at -0.9 the ramp is filled down to -0.9.
    const double bottom = std::min(foot, low);
    // The ramps lie on opposite sides of the box, so the foot is left of the edge for one and
    // right of it for the other. Each list is ordered to run counter-clockwise.
    Json pts = in ? poly({{footX, bottom}, {edgeX, bottom}, {edgeX, h}, {footX, foot}})
                  : poly({{edgeX, bottom}, {footX, bottom}, {footX, foot}, {edgeX, h}});
    Obj r(rampName);
    // Tagged like the road itself and the bridge planks, unlike the container it belongs to.
    r.tag("ground");
    r.component(component("PolygonCollider2D", {{"points", pts}, {"friction", 0.8}}));
    // One step behind the container, whose side then covers the joint; the planks below are drawn
    // one step in front of this fill.
    r.component(polygonFill(pts, "#a1744a", "#5d4037", kObstacleOrder - 1));
    for (int i = 1; i < 6; ++i) {
      // Five marks at sixths of the way up, leaving out the foot and the top edge. With the foot
      // at 0, the third lies at t = 0.5 and py = 1.3, and runs down from 1.28 to 0.8. Near the
      // foot `std::max` cuts the mark off at the ramp's underside.
      const double t = i / 6.0;
      const double px = footX + (edgeX - footX) * t, py = foot + (h - foot) * t;
      r.child(line("plank" + std::to_string(i), kObstacleOrder,
                   Json::array({pt(px, py - 0.02), pt(px, std::max(bottom, py - 0.5))}), 0.04, "#6d4c2f"));
    }
    c.child(r);
  };
  // The accepted words are "in", "out" and "both"; with other text the container stands without
  // ramps.
  if (o.ramps == "in" || o.ramps == "both") ramp("rampIn", true);
  if (o.ramps == "out" || o.ramps == "both") ramp("rampOut", false);
  return c;
}

// A small house with a pitched roof; its walls stop a vehicle, its roof can be landed on.
Json house(const std::string& name, const Obstacle& o, const Terrain& terrain, double x, double ground) {
  // The roof rises by a fifth of the width: a house 5 wide has walls of 2.2 and a peak at 3.2.
  const double half = o.width / 2, wall = 2.2, peak = wall + o.width * 0.2;
  const double low = terrain.lowestBetween(x - half, x + half) - ground - 0.4;
  const std::string roof = "#b5533c";
  // Walls and roof form one convex collider, so a vehicle can land on the pitch. The eaves, which
  // are drawn 0.3 wider on each side, and the chimney are not part of it and stop nothing.
  const Json outline = poly({{-half, low}, {half, low}, {half, wall}, {0, peak}, {-half, wall}});
  Obj h(name);
  h.tag("house").at(x, ground);
  h.component(component("PolygonCollider2D", {{"points", outline}, {"friction", 0.7}}));
  h.component(polygonFill(poly({{-half, low}, {half, low}, {half, wall}, {-half, wall}}), o.color, shade(o.color, 0.55),
                          kObstacleOrder));
  h.child(
      Obj("roof").component(polygonFill(poly({{-half - 0.3, wall - 0.1}, {half + 0.3, wall - 0.1}, {0, peak + 0.1}}),
                                        roof, shade(roof, 0.6), kObstacleOrder + 1)));
  // Drawn one step behind the roof, which hides its foot. For a house 5 wide it spans 2.5 to 3.4
  // at x = 1.125, and the part above the drawn roof line, at about 2.82, remains visible.
  h.child(rect("chimney", kObstacleOrder, half * 0.45, wall + (peak - wall) * 0.75, 0.35, 0.9, shade(roof, 0.8)));
  h.child(Obj("door").component(component("ShapeRenderer", {{"kind", "roundedRectangle"},
                                                            {"offset", pt(-half * 0.45, 0.6)},
                                                            {"size", pt(0.75, 1.2)},
                                                            {"cornerRadius", 0.1},
                                                            {"fillColor", "#6d4c41"},
                                                            {"outlineColor", "#3e2723"},
                                                            {"outlineWidth", 0.04},
                                                            {"sortingOrder", kObstacleOrder + 1}})));
  h.child(rect("window", kObstacleOrder + 1, half * 0.4, 1.3, 0.8, 0.7, "#fff3b0"));
  // One strip draws the whole cross: along the bar, back to the middle, up, then down over itself.
  // The ends are the window's edges, 0.4 sideways and 0.35 up and down from its centre, so they
  // must follow if the window is resized.
  h.child(line("frame", kObstacleOrder + 2,
               Json::array({pt(half * 0.4 - 0.4, 1.3), pt(half * 0.4 + 0.4, 1.3), pt(half * 0.4, 1.3),
                            pt(half * 0.4, 1.65), pt(half * 0.4, 0.95)}),
               0.05, "#5d4037"));
  return h;
}

}  // namespace

// Works on each of the three channels separately. The first character is skipped without being
// looked at, so the text must begin with "#".
std::string shade(const std::string& hex, double factor) {
  unsigned v = 0;
  // `v` keeps its 0 when no hex digits follow, which makes such a colour count as black.
  std::sscanf(hex.c_str() + 1, "%6x", &v);
  int ch[3] = {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>(v & 0xff)};
  for (int& c : ch) {
    // Up to 1 the channel is multiplied; above 1 it covers that share of the distance to 255.
    // Factor 0.6 turns "#b5533c" (181, 83, 60) into (109, 50, 36), "#6d3224". Factor 1.35 turns a
    // channel of 100 into 154, and factor 2 gives white.
    const double d = factor <= 1 ? c * factor : c + (255 - c) * (factor - 1);
    // Factors below 0 or above 2 would leave the range of a byte and print more than two digits;
    // the clamp prevents that.
    c = std::clamp(static_cast<int>(std::lround(d)), 0, 255);
  }
  // Exactly "#", six digits and the closing zero.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", ch[0], ch[1], ch[2]);
  return buf;
}

Json flagObject(double x, double ground) {
  Obj f("Flag");
  f.tag("flag").at(x, ground);
  // The trigger runs from the ground to 8 above it, almost twice the height of the pole, so a
  // vehicle that jumps past the flag still touches it. Being a trigger, it does not stop the
  // vehicle.
  f.component(component("BoxCollider2D", {{"isTrigger", true}, {"offset", pt(0, 4)}, {"size", pt(0.6, 8)}}));
  f.component(component("ShapeRenderer", {{"kind", "rectangle"},
                                          {"offset", pt(0, 2.05)},
                                          {"size", pt(0.12, 4.1)},
                                          {"fillColor", "#cfd8dc"},
                                          {"outlineColor", "#607d8b"},
                                          {"outlineWidth", 0.02},
                                          {"sortingOrder", 6}}));
  f.child(disc("ball", 7, 0, 4.15, 0.11, "#fdd835"));
  // The side of one square. The cloth hangs from y = 3.9 and starts at x = 0.08, so five columns
  // and three rows end at x = 1.58 and y = 3.0. The frame below has that 3.0 written out, so it
  // must be adjusted along with this value.
  const double sq = 0.3;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 3; ++j)
      f.child(drawing("sq" + std::to_string(i) + std::to_string(j), "rectangle", 7,
                      {{"offset", pt(0.08 + sq * i + sq / 2, 3.9 - sq * j - sq / 2)},
                       {"size", pt(sq, sq)},
                       {"fillColor", (i + j) % 2 == 0 ? "#111111" : "#ffffff"}}));
  f.child(line("frame", 8, Json::array({pt(0.06, 3.9), pt(0.08 + 5 * sq, 3.9), pt(0.08 + 5 * sq, 3.0), pt(0.06, 3.0)}),
               0.03, "#37474f"));
  return f;
}

// Gives a list because one description entry can make several objects, or none when its count is
// 0. The index `k` goes into the names, which keeps objects of different entries apart.
Json obstacleObjects(const Obstacle& o, std::size_t k, const Terrain& terrain) {
  Json out = Json::array();
  const std::string id = std::to_string(k);
  const double ground = terrain.heightAt(o.at);
  switch (o.type) {
    case ObstacleType::Box: {
      int n = 0;
      for (int c = 0; c < o.count; ++c) {
        // Spreads the columns evenly around `at`, with 0.04 between neighbours so that they do not
        // start in contact. Three crates of size 1 at 20 stand at 18.96, 20 and 21.04.
        const double cx = o.at + (c - (o.count - 1) / 2.0) * (o.size + 0.04);
        // Takes the highest ground under the column, because a crate placed by the height at its
        // middle would start with a corner inside a slope.
        const double base = terrain.highestBetween(cx - o.size / 2, cx + o.size / 2);
        // With the base at 0 and size 1 the centres are 0.51, 1.51 and 2.51: the small lift
        // applies once, under the lowest crate, and the others sit flush. `n` is not reset between
        // columns, so two columns of three are numbered 0 to 5.
        for (int s = 0; s < o.stack; ++s)
          out.push_back(
              crate("box" + id + "_" + std::to_string(n++), cx, base + o.size / 2 + o.size * s + 0.01, o.size));
      }
      break;
    }
    case ObstacleType::Stone: {
      // How far the ground falls below its height at the middle anywhere under the stone; 0 on
      // level road.
      const double sink = ground - terrain.lowestBetween(o.at - o.width / 2, o.at + o.width / 2);
      out.push_back(stone("stone" + id, o.at, ground, sink, o.width, o.height));
      break;
    }
    case ObstacleType::Bulk:
      for (int c = 0; c < o.count; ++c) {
        // Unlike crates, bales are laid out to the right from `at`, not centred on it. A step of
        // 1.15 for a bale 1.1 long leaves gaps of 0.05, and the 0.55 below is half that length.
        const double cx = o.at + c * 1.15;
        out.push_back(bale(o.count == 1 ? "bulk" + id : "bulk" + id + "_" + std::to_string(c), cx,
                           terrain.highestBetween(cx - 0.55, cx + 0.55)));
      }
      break;
    case ObstacleType::Car: {
      const double sink = ground - terrain.lowestBetween(o.at - 2.05, o.at + 2.05);
      // Only the exact word "right" turns the car round; otherwise it faces left.
      out.push_back(wreck("car" + id, o.at, ground, sink, o.color, o.facing == "right"));
      break;
    }
    case ObstacleType::Container:
      out.push_back(container("container" + id, o, terrain, o.at, ground));
      break;
    case ObstacleType::House:
      out.push_back(house("house" + id, o, terrain, o.at, ground));
      break;
  }
  return out;
}

Json bridgeObject(const BridgeSpan& span, std::size_t k) {
  // The hinges refer to their bodies by this path. It has to match both the object name given
  // below and the "Bridges" holder that the scene builder puts around it, or the planks would
  // refer to bodies that are not there.
  const std::string root = "Bridges/bridge" + std::to_string(k);
  // The planks hang between the pit's edges, leaving a hand's width at each end so that they never
  // grind on the rock.
  const double from = span.from + 0.06, to = span.to - 0.06;
  // Divides the remaining width evenly, so `planks` must be at least 1. A span from 10 to 16 with
  // 8 planks gives 5.88 / 8 = 0.735 each.
  const double w = (to - from) / span.planks;
  const double thick = 0.22;
  // The centre line of the planks, chosen so that their tops are level with the road: for a span
  // at height 2 the centre is 1.89 and the top 2.0.
  const double y = span.y - thick / 2;
  Obj b("bridge" + std::to_string(k));
  // A static body gives the end hinges something fixed to hang on. It has no collider, so vehicles
  // drive past the post.
  auto post = [&](const std::string& name, double px) {
    return Obj(name)
        .at(px, y)
        .component(component("Rigidbody2D", {{"bodyType", "static"}}))
        .component(component("ShapeRenderer", {{"kind", "rectangle"},
                                               {"offset", pt(0, 0.55)},
                                               {"size", pt(0.22, 1.6)},
                                               {"fillColor", "#795548"},
                                               {"outlineColor", "#3e2723"},
                                               {"outlineWidth", 0.04},
                                               {"sortingOrder", kBridgeOrder + 1}}))
        .child(disc("cap", kBridgeOrder + 2, 0, 1.38, 0.14, "#5d4037"));
  };
  b.child(post("postL", from));
  b.child(post("postR", to));
  for (int i = 0; i < span.planks; ++i) {
    // Each plank hangs on the one before it and the first on the left post, which makes one chain
    // from left to right.
    const std::string previous = i == 0 ? root + "/postL" : root + "/plank" + std::to_string(i - 1);
    Obj p("plank" + std::to_string(i));
    p.tag("ground").at(from + w * (i + 0.5), y);
    // Heavy enough that the heaviest vehicle does not stretch the chain of hinges apart.
    p.component(component("Rigidbody2D", {{"mass", 150}, {"angularDamping", 0.8}, {"linearDamping", 0.1}}));
    // Slightly shorter than its share of the span, so that neighbours have 0.03 between them and
    // can tilt without jamming.
    p.component(component("BoxCollider2D", {{"size", pt(w - 0.03, thick)}, {"friction", 0.9}}));
    // The anchor uses the full `w`, not the shortened collider: the left end of plank 1 is then
    // exactly the right end of plank 0, and the chain starts without tension. The limits keep it
    // from folding up under a load.
    p.component(component("HingeJoint2D", {{"connectedBody", previous},
                                           {"anchor", pt(-w / 2, 0)},
                                           {"useLimits", true},
                                           {"lowerAngle", -12},
                                           {"upperAngle", 12}}));
    // The last plank carries a second hinge at its right end, which closes the chain at the other
    // post. Eight planks have nine hinges, and a bridge of one plank has both on the same body.
    if (i == span.planks - 1)
      p.component(component("HingeJoint2D", {{"connectedBody", root + "/postR"},
                                             {"anchor", pt(w / 2, 0)},
                                             {"useLimits", true},
                                             {"lowerAngle", -12},
                                             {"upperAngle", 12}}));
    p.component(component("ShapeRenderer", {{"kind", "roundedRectangle"},
                                            {"size", pt(w - 0.03, thick)},
                                            {"cornerRadius", 0.05},
                                            {"fillColor", i % 2 ? "#b0804f" : "#a47446"},
                                            {"outlineColor", "#5d4037"},
                                            {"outlineWidth", 0.04},
                                            {"sortingOrder", kBridgeOrder}}));
    p.child(line("grain", kBridgeOrder + 1, Json::array({pt(-w * 0.3, 0.02), pt(w * 0.25, 0.02)}), 0.03, "#7a5230"));
    b.child(p);
  }
  return b;
}

// The order and number of draws from `rnd` are part of the result: the caller uses one generator
// for several pieces, so an added or removed draw changes the pieces that follow as well. Only
// drawings are added, so a vehicle passes through scenery.
Json decorationObject(DecorationType type, const std::string& name, double x, double y, double scale,
                      LevelRandom& rnd) {
  // Varies the size by up to 15 percent either way; a scale of 2 gives 1.7 to 2.3. Most measures
  // below are multiples of `s`, while depths such as -0.2 are fixed and hide the foot in uneven
  // ground.
  const double s = scale * rnd.range(0.85, 1.15);
  const int o = kSceneryOrder;
  Obj d(name);
  d.at(x, y);
  switch (type) {
    case DecorationType::Tree: {
      const std::string leaf = rnd.unit() < 0.5 ? "#4caf50" : "#43a047";
      d.child(rect("trunk", o, 0, 1.0 * s, 0.3 * s, 2.0 * s, "#6d4c41"));
      d.child(disc("crownLow", o + 1, -0.45 * s, 2.2 * s, 0.8 * s, shade(leaf, 0.85)));
      d.child(disc("crownRight", o + 1, 0.5 * s, 2.35 * s, 0.75 * s, leaf));
      d.child(disc("crownTop", o + 2, 0, 2.95 * s, 0.85 * s, shade(leaf, 1.1)));
      break;
    }
    case DecorationType::Pine: {
      const std::string needle = "#2e7d32";
      d.child(rect("trunk", o, 0, 0.5 * s, 0.26 * s, 1.0 * s, "#5d4037"));
      for (int i = 0; i < 3; ++i) {
        // Each tier is narrower than the one below and starts before that one ends. In units of
        // `s` they cover 0.7 to 2.0, 1.5 to 2.8 and 2.3 to 3.6, and the rising drawing order puts
        // the upper skirt over the lower tip.
        const double base = (0.7 + i * 0.8) * s, half = (1.1 - i * 0.28) * s;
        d.child(Obj("tier" + std::to_string(i))
                    .component(polygonFill(poly({{-half, base}, {half, base}, {0, base + 1.3 * s}}),
                                           shade(needle, 1 + i * 0.08), shade(needle, 0.6), o + 1 + i, 0.04)));
      }
      break;
    }
    case DecorationType::Bush: {
      const std::string leaf = "#66bb6a";
      d.child(disc("left", o, -0.45 * s, 0.3 * s, 0.45 * s, shade(leaf, 0.85)));
      d.child(disc("right", o, 0.45 * s, 0.28 * s, 0.42 * s, shade(leaf, 0.9)));
      d.child(disc("top", o + 1, 0, 0.45 * s, 0.55 * s, leaf));
      break;
    }
    case DecorationType::Flowers: {
      static const char* colours[] = {"#ef5350", "#ffee58", "#ab47bc", "#ffffff", "#ff7043"};
      for (int i = 0; i < 5; ++i) {
        // Two draws for each flower, its height here and its colour below. The five stand at -0.7
        // to 0.7 times `s`.
        const double fx = (i - 2) * 0.35 * s, fh = rnd.range(0.25, 0.45) * s;
        d.child(line("stem" + std::to_string(i), o, Json::array({pt(fx, -0.1), pt(fx, fh)}), 0.04, "#388e3c"));
        // The draw is cut to a whole number and moved on by `i`; the remainder keeps the index
        // inside the table. For i = 3 and a draw of 4.2 it is (3 + 4) % 5 = 2.
        d.child(disc("bloom" + std::to_string(i), o + 1, fx, fh, 0.09 * s,
                     colours[(i + static_cast<int>(rnd.range(0, 5))) % 5]));
      }
      break;
    }
    case DecorationType::Fence: {
      const std::string wood = "#a1887f";
      // The fence starts at its position and goes right, with posts at 0, 1.2, 2.4 and 3.6 times
      // `s`. It is drawn level and does not follow the ground under its far end.
      for (int i = 0; i < 4; ++i)
        d.child(line("post" + std::to_string(i), o, Json::array({pt(i * 1.2 * s, -0.2), pt(i * 1.2 * s, 1.0 * s)}),
                     0.12 * s, wood));
      d.child(
          line("railTop", o + 1, Json::array({pt(-0.1, 0.8 * s), pt(3.7 * s, 0.8 * s)}), 0.09 * s, shade(wood, 0.85)));
      d.child(
          line("railLow", o + 1, Json::array({pt(-0.1, 0.4 * s), pt(3.7 * s, 0.4 * s)}), 0.09 * s, shade(wood, 0.85)));
      break;
    }
    case DecorationType::Sign: {
      d.child(line("post", o, Json::array({pt(0, -0.2), pt(0, 1.6 * s)}), 0.12 * s, "#6d4c41"));
      d.child(Obj("board").component(polygonFill(poly({{-0.5 * s, 1.25 * s},
                                                       {0.45 * s, 1.25 * s},
                                                       {0.75 * s, 1.5 * s},
                                                       {0.45 * s, 1.75 * s},
                                                       {-0.5 * s, 1.75 * s}}),
                                                 "#ffca28", "#8d6e63", o + 1, 0.05)));
      d.child(line("arrow", o + 2, Json::array({pt(-0.3 * s, 1.5 * s), pt(0.4 * s, 1.5 * s)}), 0.07 * s, "#5d4037"));
      break;
    }
    case DecorationType::Lamp: {
      d.child(line("pole", o, Json::array({pt(0, -0.2), pt(0, 3.2 * s), pt(0.5 * s, 3.4 * s)}), 0.1 * s, "#455a64"));
      d.child(disc("light", o + 1, 0.55 * s, 3.3 * s, 0.16 * s, "#fff59d"));
      break;
    }
    case DecorationType::Cactus: {
      const std::string green = "#7cb342";
      d.child(line("stem", o, Json::array({pt(0, -0.2), pt(0, 1.9 * s)}), 0.42 * s, green));
      d.child(line("armLeft", o, Json::array({pt(0, 0.9 * s), pt(-0.5 * s, 0.9 * s), pt(-0.5 * s, 1.4 * s)}), 0.26 * s,
                   shade(green, 0.9)));
      d.child(line("armRight", o, Json::array({pt(0, 1.2 * s), pt(0.45 * s, 1.2 * s), pt(0.45 * s, 1.6 * s)}), 0.24 * s,
                   shade(green, 0.9)));
      break;
    }
    case DecorationType::Rock: {
      d.child(Obj("rock").component(polygonFill(
          poly({{-0.8 * s, -0.2}, {0.9 * s, -0.2}, {0.7 * s, 0.4 * s}, {0.1 * s, 0.7 * s}, {-0.5 * s, 0.5 * s}}),
          "#9e9e9e", "#616161", o, 0.04)));
      break;
    }
    case DecorationType::Cloud: {
      // The height above the given y is drawn at random and not multiplied by the scale, so large
      // clouds do not float higher than small ones.
      const double up = rnd.range(5.0, 7.5);
      d.child(disc("puffLeft", kCloudOrder, -0.9 * s, up, 0.6 * s, "#ffffff"));
      d.child(disc("puffMid", kCloudOrder, 0, up + 0.3 * s, 0.85 * s, "#ffffff"));
      d.child(disc("puffRight", kCloudOrder, 0.9 * s, up, 0.55 * s, "#ffffff"));
      d.child(rect("base", kCloudOrder, 0, up - 0.2 * s, 1.9 * s, 0.55 * s, "#ffffff"));
      break;
    }
    case DecorationType::Snowman: {
      d.child(disc("base", o, 0, 0.4 * s, 0.5 * s, "#fafafa"));
      d.child(disc("middle", o + 1, 0, 1.05 * s, 0.36 * s, "#ffffff"));
      d.child(disc("head", o + 2, 0, 1.55 * s, 0.25 * s, "#ffffff"));
      d.child(Obj("nose").component(polygonFill(poly({{0.2 * s, 1.58 * s}, {0.5 * s, 1.52 * s}, {0.2 * s, 1.5 * s}}),
                                                "#ff7043", "#e64a19", o + 3, 0.02)));
      // Covers 1.7 to 2.0 times `s`, overlapping the top of the head at 1.8 so that no gap shows.
      d.child(rect("hat", o + 3, 0, 1.85 * s, 0.36 * s, 0.3 * s, "#212121"));
      break;
    }
    case DecorationType::Crane: {
      const std::string steel = "#f9a825";
      const double hgt = 9 * s, jib = 6 * s;
      d.child(line("mast", o, Json::array({pt(0, -0.2), pt(0, hgt)}), 0.35 * s, steel));
      d.child(line("jib", o, Json::array({pt(-2 * s, hgt), pt(jib, hgt)}), 0.25 * s, steel));
      Json lattice = Json::array();
      // Eleven points zigzag up the mast, from its foot to its top. They swing 0.16 to each side,
      // just within the mast's half width of 0.175.
      for (int i = 0; i <= 10; ++i) lattice.push_back(pt((i % 2 ? 0.16 : -0.16) * s, hgt * i / 10));
      d.child(line("lattice", o + 1, lattice, 0.06 * s, shade(steel, 0.7)));
      d.child(line("cable", o + 1, Json::array({pt(jib * 0.8, hgt), pt(jib * 0.8, hgt * 0.45)}), 0.04 * s, "#424242"));
      // Its centre is half its own height below the end of the cable, so the cable meets the
      // hook's upper edge.
      d.child(rect("hook", o + 1, jib * 0.8, hgt * 0.45 - 0.15 * s, 0.3 * s, 0.3 * s, "#424242"));
      d.child(rect("cab", o + 2, 0.5 * s, hgt - 0.5 * s, 0.9 * s, 0.7 * s, "#eeeeee"));
      break;
    }
  }
  return d;
}

}  // namespace levelgen
