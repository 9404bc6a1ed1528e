#include "platform/physics/colliders.hpp"

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/box2d_units.hpp"

namespace engine {

using physics::checkPositive;
using physics::ShapeFrame;
using physics::ShapeSink;
using physics::toB2;

namespace {

// Box2D rounds polygon corners by this much; a side shorter than a few of them cannot be a polygon.
constexpr float kSmallestSide = 4 * 0.005f;

// Tests both axes and names the bad one. The substr drops the name and one separator from the
// front of checkPositive's message (5 characters for "size"), so that message must begin with the
// name it was given.
Result<void> checkSize(const char* what, Vec2 size) {
  if (auto r = checkPositive(what, size.x); !r)
    return fail(std::string(what) + " [x, y]: x " + r.error().substr(std::string(what).size() + 1));
  if (auto r = checkPositive(what, size.y); !r)
    return fail(std::string(what) + " [x, y]: y " + r.error().substr(std::string(what).size() + 1));
  return {};
}

// A convex polygon from points in the body's frame (either winding).
Result<void> addPolygon(std::vector<Vec2> points, ShapeSink& sink) {
  // This check has to come before the copy below: v has room for b2_maxPolygonVertices points, and
  // the loop has no bound of its own.
  if (auto r = physics::checkConvexPolygon(points); !r) return fail("after scaling, " + r.error());
  // A negative area means clockwise, as with (0,0), (0,1), (1,0); reversing makes the order
  // counter-clockwise.
  if (physics::signedArea2(points) < 0) std::reverse(points.begin(), points.end());
  b2Vec2 v[b2_maxPolygonVertices];
  for (std::size_t i = 0; i < points.size(); ++i) v[i] = toB2(points[i]);
  b2PolygonShape shape;
  shape.Set(v, static_cast<int32>(points.size()));
  sink.add(shape, 1);
  return {};
}

void addCircle(Vec2 centre, float radius, float densityFactor, ShapeSink& sink) {
  b2CircleShape shape;
  shape.m_p = toB2(centre);
  shape.m_radius = radius;
  sink.add(shape, densityFactor);
}

}  // namespace

// ---------------------------------------------------------------- box

void BoxCollider2D::setSize(Vec2 size) {
  size_ = size;
  shapeChanged();
}

Result<void> BoxCollider2D::checkOwnShape() const {
  return checkSize("size", size_);
}

Result<void> BoxCollider2D::buildShapes(const ShapeFrame& frame, ShapeSink& sink) const {
  const Vec2 h = size_ * 0.5f, o = offset();
  // The size is taken without sign, so a mirrored object is measured like any other. A side of 1
  // at scale 0.01 is 0.01 m, under the 0.02 m limit, and fails here although checkOwnShape accepts
  // it.
  if (std::fabs(size_.x * frame.scale.x) < kSmallestSide || std::fabs(size_.y * frame.scale.y) < kSmallestSide)
    return fail("the box is thinner than " + std::to_string(kSmallestSide) + " m once scaled");
  // The offset is added before the frame is applied, so it scales with the object. Size (2, 1)
  // with no offset gives corners from (-1, -0.5) round to (-1, 0.5).
  return addPolygon({frame.apply(o + Vec2{-h.x, -h.y}), frame.apply(o + Vec2{h.x, -h.y}),
                     frame.apply(o + Vec2{h.x, h.y}), frame.apply(o + Vec2{-h.x, h.y})},
                    sink);
}

// ---------------------------------------------------------------- circle

void CircleCollider2D::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

Result<void> CircleCollider2D::checkOwnShape() const {
  return checkPositive("radius", radius_);
}

Result<void> CircleCollider2D::buildShapes(const ShapeFrame& frame, ShapeSink& sink) const {
  const float r = frame.length(radius_);
  // Phrased as "not greater" so that a NaN radius is refused as well.
  if (!(r > physics::minimumPointSpacing())) return fail("the circle is smaller than Box2D can hold once scaled");
  addCircle(frame.apply(offset()), r, 1, sink);
  return {};
}

// ---------------------------------------------------------------- polygon

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  shapeChanged();
}

Result<void> PolygonCollider2D::checkOwnShape() const {
  // The offset is left out because moving all the points together cannot change whether they are
  // convex.
  return physics::checkConvexPolygon(points_);
}

Result<void> PolygonCollider2D::buildShapes(const ShapeFrame& frame, ShapeSink& sink) const {
  std::vector<Vec2> pts;
  pts.reserve(points_.size());
  for (Vec2 p : points_) pts.push_back(frame.apply(p + offset()));
  return addPolygon(std::move(pts), sink);
}

// ---------------------------------------------------------------- capsule

void CapsuleCollider2D::setSize(Vec2 size) {
  size_ = size;
  shapeChanged();
}

void CapsuleCollider2D::setDirection(CapsuleDirection direction) {
  direction_ = direction;
  shapeChanged();
}

Result<void> CapsuleCollider2D::checkOwnShape() const {
  return checkSize("size", size_);
}

Result<void> CapsuleCollider2D::buildShapes(const ShapeFrame& frame, ShapeSink& sink) const {
  // Box2D has no capsule: one polygon of eight points, the flat sides and each round end as a
  // trapezoid as long and as wide as the end (its area is within half a percent of the half disc).
  // One shape rather than two discs and a box: a third of the broad-phase entries and of the
  // contacts. Its density is scaled by the small difference in area, so that it weighs what the
  // capsule does.
  const bool vertical = direction_ == CapsuleDirection::Vertical;
  const float width = std::fabs(size_.x * frame.scale.x), height = std::fabs(size_.y * frame.scale.y);
  const float across = vertical ? width : height, along = vertical ? height : width;
  const float radius = across / 2;
  if (!(radius > physics::minimumPointSpacing())) return fail("the capsule is thinner than Box2D can hold once scaled");
  // Work in the collider's unscaled space: the frame scales; the end centres sit a radius in from
  // the ends.
  const float halfStraight = std::max(0.0f, along / 2 - radius);
  const Vec2 o = offset();
  if (halfStraight * 2 < kSmallestSide) {
    addCircle(frame.apply(o), std::max(radius, along / 2), 1, sink);
    return {};
  }
  const float alongScale = std::fabs(vertical ? frame.scale.y : frame.scale.x);
  const Vec2 axisUnit = vertical ? Vec2{0, 1} : Vec2{1, 0};
  const Vec2 axisLocal = axisUnit * (alongScale != 0 ? halfStraight / alongScale : 0);
  const Vec2 endLocal = axisUnit * (alongScale != 0 ? radius / alongScale : 0);  // an end's radius
  const Vec2 acrossLocal = vertical ? Vec2{size_.x / 2, 0} : Vec2{0, size_.y / 2};
  constexpr float kShoulder = 0.57735027f;  // 1 / sqrt(3): where an end's flat top meets its slopes
  const Vec2 top = o + axisLocal, bottom = o - axisLocal;
  std::vector<Vec2> points = {
      frame.apply(top + acrossLocal),
      frame.apply(top + acrossLocal * kShoulder + endLocal),
      frame.apply(top - acrossLocal * kShoulder + endLocal),
      frame.apply(top - acrossLocal),
      frame.apply(bottom - acrossLocal),
      frame.apply(bottom - acrossLocal * kShoulder - endLocal),
      frame.apply(bottom + acrossLocal * kShoulder - endLocal),
      frame.apply(bottom + acrossLocal),
  };
  const float polygonArea = std::fabs(physics::signedArea2(points)) / 2;
  const float capsuleArea = kPi * radius * radius + across * 2 * halfStraight;
  if (auto r = physics::checkConvexPolygon(points); !r) return fail("after scaling, " + r.error());
  if (physics::signedArea2(points) < 0) std::reverse(points.begin(), points.end());
  b2Vec2 v[b2_maxPolygonVertices];
  for (std::size_t i = 0; i < points.size(); ++i) v[i] = toB2(points[i]);
  b2PolygonShape shape;
  shape.Set(v, static_cast<int32>(points.size()));
  sink.add(shape, polygonArea > 0 ? capsuleArea / polygonArea : 1);
  return {};
}

// ---------------------------------------------------------------- edge chain

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  shapeChanged();
}

void EdgeCollider2D::setLoop(bool loop) {
  loop_ = loop;
  shapeChanged();
}

void EdgeCollider2D::setSolidSide(EdgeSolidSide side) {
  solidSide_ = side;
  shapeChanged();
}

Result<void> EdgeCollider2D::checkOwnShape() const {
  // The chain check goes first, since the tests below read front() and back(), which need a list
  // that is not empty.
  if (auto r = physics::checkChain(points_, loop_); !r) return r;
  const bool loopSide = solidSide_ == EdgeSolidSide::Outside || solidSide_ == EdgeSolidSide::Inside;
  const bool openSide = solidSide_ == EdgeSolidSide::Up || solidSide_ == EdgeSolidSide::Down;
  if (loop_ && openSide)
    return fail("solidSide \"up\" and \"down\" are for open chains; a loop is solid outside or inside");
  if (!loop_ && loopSide) return fail("solidSide \"outside\" and \"inside\" are for closed loops (set \"loop\": true)");
  // Up and down are told from which end has the larger x. A chain from (0,0) to (0,5) has neither,
  // so only AsLaid can be used for it.
  if (!loop_ &&
      (solidSide_ == EdgeSolidSide::Up || solidSide_ == EdgeSolidSide::Down || solidSide_ == EdgeSolidSide::Auto) &&
      points_.front().x == points_.back().x)
    return fail("the chain starts and ends at the same x, so it has no up side: give solidSide \"asLaid\"");
  return {};
}

Result<void> EdgeCollider2D::buildShapes(const ShapeFrame& frame, ShapeSink& sink) const {
  std::vector<Vec2> pts;
  pts.reserve(points_.size());
  for (Vec2 p : points_) pts.push_back(frame.apply(p + offset()));
  // Checked again because a small scale can squeeze together points that were far enough apart as
  // configured.
  if (auto r = physics::checkChain(pts, loop_); !r) return fail("after scaling, " + r.error());
  // Box2D pushes bodies out on the right-hand side of the direction the points run.
  bool reverse = false;
  // A clockwise loop set to Auto or Outside is reversed, and one set to Inside is left alone.
  // AsLaid matches neither branch, so its order stays.
  if (loop_) {
    const bool ccw = physics::signedArea2(pts) > 0;  // counter-clockwise: right-hand side is outside
    if (solidSide_ == EdgeSolidSide::Auto || solidSide_ == EdgeSolidSide::Outside)
      reverse = !ccw;
    else if (solidSide_ == EdgeSolidSide::Inside)
      reverse = ccw;
  } else if (solidSide_ != EdgeSolidSide::AsLaid) {
    // Right to left puts the right-hand side on top. Judged in the body's frame after scaling.
    const bool rightToLeft = pts.front().x > pts.back().x;
    // Auto counts as up here. Points from (0,0) to (5,0) run left to right, so Up and Auto reverse
    // them and Down keeps them.
    const bool wantUp = solidSide_ != EdgeSolidSide::Down;
    reverse = wantUp ? !rightToLeft : rightToLeft;
  }
  if (reverse) std::reverse(pts.begin(), pts.end());
  std::vector<b2Vec2> v;
  v.reserve(pts.size());
  for (Vec2 p : pts) v.push_back(toB2(p));
  b2ChainShape chain;
  if (loop_) {
    // CreateLoop adds the closing edge from the last point to the first itself.
    chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
  } else {
    // The ghost ends continue the first and last edges, so a wheel rolls off an end smoothly.
    const b2Vec2 prev = v[0] + (v[0] - v[1]);
    // Each ghost repeats the end edge once more: a chain ending (0,0), (2,1) gets next (4,2). This
    // needs at least two points.
    const b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
    chain.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
  }
  // Chain shapes have no mass in Box2D, so the collider's density adds nothing to its body.
  sink.add(chain, 1);
  return {};
}

}  // namespace engine
