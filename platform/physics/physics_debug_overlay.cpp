/*
 * Walks the Box2D world's bodies, joints and contacts in turn and turns them into polylines and
 * dots, without changing the simulation. The drawing's visible area becomes a box in world
 * coordinates, against which circles, polygons and single chain edges are tested before they are
 * drawn. Local shape points go through the body's transform first, then through fromB2 on their
 * way to the drawing. One ShapeDrawer serves a whole draw call, and its shape methods share a
 * point buffer that each must clear before filling.
 */
#include "platform/physics/physics_debug_overlay.hpp"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <vector>

#include "platform/physics/box2d_units.hpp"
#include "platform/physics/physics_world.hpp"

namespace engine {

using physics::fromB2;

namespace {

constexpr float kLine = 1.5f;
constexpr Color kStatic{0.45f, 0.85f, 0.45f, 1};
constexpr Color kKinematic{0.45f, 0.55f, 0.95f, 1};
constexpr Color kDynamic{0.95f, 0.55f, 0.65f, 1};
constexpr Color kSleeping{0.6f, 0.6f, 0.6f, 1};
constexpr Color kTrigger{0.95f, 0.85f, 0.25f, 1};
constexpr Color kJoint{0.3f, 0.85f, 0.85f, 1};
constexpr Color kContact{0.95f, 0.15f, 0.1f, 1};

Color colourOf(const b2Body& body, const b2Fixture& fixture) {
  // Tested first, so a trigger keeps its colour whatever the type of its body and whether or not
  // it sleeps.
  if (fixture.IsSensor()) return kTrigger;
  switch (body.GetType()) {
    case b2_staticBody:
      return kStatic;
    case b2_kinematicBody:
      return kKinematic;
    default:
      return body.IsAwake() ? kDynamic : kSleeping;
  }
}

struct ViewBox {
  b2AABB box;
  // Boxes that merely touch count as overlapping, so a shape on the very edge of the view is still
  // drawn.
  bool overlaps(const b2AABB& other) const { return b2TestOverlap(box, other); }
};

// Keeps references to the drawing and the view box, so both must outlive it.
class ShapeDrawer {
 public:
  ShapeDrawer(DebugDrawing& d, const ViewBox& box) : d_(d), box_(box) {}

  void fixture(const b2Body& body, const b2Fixture& f) {
    const b2Transform& xf = body.GetTransform();
    const Color c = colourOf(body, f);
    const b2Shape* shape = f.GetShape();
    switch (shape->GetType()) {
      case b2Shape::e_circle:
        circle(xf, *static_cast<const b2CircleShape*>(shape), c);
        break;
      case b2Shape::e_polygon:
        polygon(xf, *static_cast<const b2PolygonShape*>(shape), c);
        break;
      // A lone edge is drawn without a view test.
      case b2Shape::e_edge: {
        const auto& e = *static_cast<const b2EdgeShape*>(shape);
        segmentRun(xf, {e.m_vertex1, e.m_vertex2}, c);
        break;
      }
      case b2Shape::e_chain:
        chain(xf, *static_cast<const b2ChainShape*>(shape), c);
        break;
      default:
        break;
    }
  }

  void line(b2Vec2 a, b2Vec2 b, Color c) {
    const Vec2 pts[2] = {fromB2(a), fromB2(b)};
    d_.polyline(pts, kLine, c);
  }

  void dot(b2Vec2 p, float size, Color c) { d_.dot(fromB2(p), size, c); }

 private:
  void circle(const b2Transform& xf, const b2CircleShape& s, Color c) {
    const b2Vec2 centre = b2Mul(xf, s.m_p);
    // The box is tested before the outline is computed, so a circle out of view costs no sines or
    // cosines.
    b2AABB box;
    box.lowerBound = centre - b2Vec2(s.m_radius, s.m_radius);
    box.upperBound = centre + b2Vec2(s.m_radius, s.m_radius);
    if (!box_.overlaps(box)) return;
    constexpr int kSides = 24;
    pts_.clear();
    for (int i = 0; i < kSides; ++i) {
      // 24 sides are 15 degrees apart: i = 6 gives 90 degrees and the last point lies at 345, so
      // the first is not repeated.
      const float a = 2 * kPi * static_cast<float>(i) / kSides;
      pts_.push_back(fromB2(centre + s.m_radius * b2Vec2(std::cos(a), std::sin(a))));
    }
    d_.polyline(pts_, kLine, c, true);
    // A spoke shows how the circle has turned.
    line(centre, centre + s.m_radius * xf.q.GetXAxis(), c);
  }

  void polygon(const b2Transform& xf, const b2PolygonShape& s, Color c) {
    pts_.clear();
    b2AABB box;
    // The box grows from the first vertex; starting at zero would stretch it to the world's origin
    // and let polygons out of view pass the test.
    box.lowerBound = box.upperBound = b2Mul(xf, s.m_vertices[0]);
    for (int i = 0; i < s.m_count; ++i) {
      const b2Vec2 p = b2Mul(xf, s.m_vertices[i]);
      box.lowerBound = b2Min(box.lowerBound, p);
      box.upperBound = b2Max(box.upperBound, p);
      pts_.push_back(fromB2(p));
    }
    if (box_.overlaps(box)) d_.polyline(pts_, kLine, c, true);
  }

  void chain(const b2Transform& xf, const b2ChainShape& s, Color c) {
    // Runs of edges in view, each drawn as one polyline.
    pts_.clear();
    const int n = s.m_count;
    // A loop repeats its first point at the end, so every edge is a pair of neighbours.
    for (int i = 0; i + 1 < n; ++i) {
      const b2Vec2 a = b2Mul(xf, s.m_vertices[i]);
      const b2Vec2 b = b2Mul(xf, s.m_vertices[i + 1]);
      b2AABB box;
      box.lowerBound = b2Min(a, b);
      box.upperBound = b2Max(a, b);
      if (!box_.overlaps(box)) {
        // An edge out of view ends the run, so the gap is not bridged. With points 0 to 4 and only
        // edge 1-2 out of view, the result is two polylines, 0-1 and 2-3-4.
        flush(c);
        continue;
      }
      // Only a run's first edge adds its start point; later edges begin where the previous one
      // ended.
      if (pts_.empty()) pts_.push_back(fromB2(a));
      pts_.push_back(fromB2(b));
    }
    // Draws the run still open when the chain ends.
    flush(c);
  }

  void segmentRun(const b2Transform& xf, std::initializer_list<b2Vec2> pts, Color c) {
    pts_.clear();
    for (const b2Vec2& p : pts) pts_.push_back(fromB2(b2Mul(xf, p)));
    d_.polyline(pts_, kLine, c);
  }

  void flush(Color c) {
    // Several edges out of view in a row flush an empty buffer, which draws nothing.
    if (pts_.size() >= 2) d_.polyline(pts_, kLine, c);
    pts_.clear();
  }

  DebugDrawing& d_;
  const ViewBox& box_;
  std::vector<Vec2> pts_;
};

}  // namespace

void PhysicsDebugOverlay::draw(DebugDrawing& drawing) const {
  const b2World& world = world_.box2d();
  const DebugDrawing::Area area = drawing.visibleArea();
  ViewBox box;
  // The area's coordinates are used as Box2D's without scaling.
  box.box.lowerBound = {area.lower.x, area.lower.y};
  box.box.upperBound = {area.upper.x, area.upper.y};
  ShapeDrawer draw(drawing, box);

  for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) draw.fixture(*body, *f);

  for (const b2Joint* cj = world.GetJointList(); cj; cj = cj->GetNext()) {
    auto* j = const_cast<b2Joint*>(cj);  // Box2D's body getters are not const
    const b2Vec2 a = j->GetBodyA()->GetPosition(), b = j->GetBodyB()->GetPosition();
    const b2Vec2 pa = j->GetAnchorA(), pb = j->GetAnchorB();
    // Three lines per joint: from each body's origin to its own anchor, and between the anchors.
    // Where the anchors coincide, the middle one has no length.
    draw.line(a, pa, kJoint);
    draw.line(pa, pb, kJoint);
    draw.line(b, pb, kJoint);
    draw.dot(pa, 5, kJoint);
  }

  for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    // Box2D keeps a contact as soon as two fixtures' bounding boxes overlap, so many in the list
    // do not touch.
    if (!c->IsTouching()) continue;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    // Only the first pointCount entries of wm.points are valid. A trigger's contact can be
    // touching yet has no manifold points, so it gets no dots.
    for (int i = 0; i < c->GetManifold()->pointCount; ++i) draw.dot(wm.points[i], 4, kContact);
  }
}

}  // namespace engine
