// Colliders: the rules a shape must meet, shapes that follow scale, disabling, layers and groups.
#include "physics_test_support.hpp"

using namespace physics_test;

namespace {

// One row of the table below. The collider is built by a function rather than stored, so each test
// makes its own when it runs. The error is only a fragment looked for inside the full message, so
// the wording around it may change freely.
struct ShapeCase {
  const char* name;
  std::function<std::shared_ptr<Collider2D>()> make;
  const char* error;  // nullptr: the shape is good
};

// Makes a bare collider with no object or world behind it, sets it up through the callback and
// returns it as the base type. Callers must name T, since it can't be deduced from a lambda passed
// as a std::function; with T named, even an "auto&" lambda works.
template <class T>
std::shared_ptr<Collider2D> made(const std::function<void(T&)>& set) {
  auto c = std::make_shared<T>();
  set(*c);
  return c;
}

std::shared_ptr<Collider2D> polygon(std::vector<Vec2> pts) {
  return made<PolygonCollider2D>([&](PolygonCollider2D& p) { p.setPoints(pts); });
}
// The defaults give an open chain that leaves its solid side to Auto, so a case spells out only
// what it is about.
std::shared_ptr<Collider2D> chain(std::vector<Vec2> pts, bool loop = false, EdgeSolidSide side = EdgeSolidSide::Auto) {
  return made<EdgeCollider2D>([&](EdgeCollider2D& e) {
    e.setPoints(pts);
    e.setLoop(loop);
    e.setSolidSide(side);
  });
}

}  // namespace

class ShapeRules : public ::testing::TestWithParam<ShapeCase> {};

// Asks the collider itself for its verdict, outside any world, so neither logging nor body
// creation plays a part here.
TEST_P(ShapeRules, GoodShapesPassAndBadOnesSayWhy) {
  auto collider = GetParam().make();
  auto result = collider->checkShape();
  if (!GetParam().error) {
    EXPECT_TRUE(result.ok()) << result.error();
  } else {
    // An assert, not an expect: the next line reads the error, which is there only if the check
    // failed.
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(GetParam().error), std::string::npos) << result.error();
  }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, ShapeRules,
    ::testing::Values(ShapeCase{"Triangle",
                                [] {
                                  return polygon({{0, 0}, {1, 0}, {0, 1}});
                                },
                                nullptr},
                      ShapeCase{"ClockwiseQuad",
                                [] {
                                  // Up, right, then down: the points run clockwise, opposite to
                                  // the triangle above, and both directions must pass.
                                  return polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
                                },
                                nullptr},
                      ShapeCase{"TwoPoints",
                                [] {
                                  return polygon({{0, 0}, {1, 0}});
                                },
                                "at least 3 points, got 2"},
                      ShapeCase{"NinePoints",
                                [] {
                                  std::vector<Vec2> pts;
                                  // Steps of 40 degrees put nine points evenly round a full
                                  // circle. The outline is convex and its corners are about 0.68
                                  // apart, so the count is the only rule it breaks.
                                  for (int i = 0; i < 9; ++i)
                                    pts.push_back(rotateDeg({1, 0}, 40.0f * static_cast<float>(i)));
                                  return polygon(pts);
                                },
                                "at most 8 points, got 9"},
                      ShapeCase{"Concave",
                                [] {
                                  // The third point, (1, 0.5), dents the right side inwards: the
                                  // outline turns left at (2, 0) and right at the dent.
                                  return polygon({{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}});
                                },
                                "not convex"},
                      ShapeCase{"Collinear",
                                [] {
                                  // (1, 0) lies halfway between (0, 0) and (2, 0), so the outline
                                  // doesn't turn there at all.
                                  return polygon({{0, 0}, {1, 0}, {2, 0}, {1, 1}});
                                },
                                "lie on a line"},
                      ShapeCase{"Pentagram",
                                [] {
                                  std::vector<Vec2> pts;
                                  // Five steps of 144 degrees make 720, two full turns. Every
                                  // corner of the star turns the same way, so a check of turn
                                  // directions alone would take it for convex.
                                  for (int i = 0; i < 5; ++i)
                                    pts.push_back(rotateDeg({1, 0}, 144.0f * static_cast<float>(i)));
                                  return polygon(pts);
                                },
                                "crosses itself"},
                      ShapeCase{"RepeatedPoint",
                                [] {
                                  // The middle two points differ, but by only 0.001, so a test for
                                  // exact equality would miss them.
                                  return polygon({{0, 0}, {1, 0}, {1, 0.001f}, {0, 1}});
                                },
                                "closer than"},
                      ShapeCase{"NegativeRadius",
                                [] { return made<CircleCollider2D>([](auto& c) { c.setRadius(-1); }); },
                                "radius must be greater than 0, got -1"},
                      ShapeCase{"ZeroRadius", [] { return made<CircleCollider2D>([](auto& c) { c.setRadius(0); }); },
                                "radius must be greater than 0"},
                      ShapeCase{"FlatBox", [] { return made<BoxCollider2D>([](auto& c) {
                                                  // The width is good, so the message has to name y;
                                                  // the capsule case below does the same for x.
                                                  c.setSize({2, 0});
                                                }); },
                                "size [x, y]: y must be greater than 0"},
                      ShapeCase{"NegativeCapsule",
                                [] { return made<CapsuleCollider2D>([](auto& c) {
                                       c.setSize({-0.5f, 1});
                                     }); },
                                "size [x, y]: x must be greater than 0"},
                      ShapeCase{"Terrain",
                                [] {
                                  return chain({{0, 0}, {1, 0.2f}, {2, -0.1f}});
                                },
                                nullptr},
                      ShapeCase{"OnePointChain",
                                [] {
                                  return chain({{0, 0}});
                                },
                                "needs at least 2 points, got 1"},
                      ShapeCase{"TwoPointLoop",
                                [] {
                                  // Two points are enough for an open chain; only the loop flag
                                  // makes this one bad.
                                  return chain({{0, 0}, {1, 0}}, true);
                                },
                                "needs at least 3 points"},
                      ShapeCase{"ChainWithRepeat",
                                [] {
                                  // The message counts points from 0: the two at (1, 0) are
                                  // numbers 1 and 2.
                                  return chain({{0, 0}, {1, 0}, {1, 0}, {2, 0}});
                                },
                                "points 1 and 2"},
                      ShapeCase{"LoopClosedByHand",
                                [] {
                                  // The loop flag already joins the last point to the first, so
                                  // repeating the first by hand would add an edge of no length.
                                  return chain({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true);
                                },
                                "repeats the first"},
                      ShapeCase{"UpOnALoop",
                                [] {
                                  return chain({{0, 0}, {1, 0}, {1, 1}}, true, EdgeSolidSide::Up);
                                },
                                "for open chains"},
                      ShapeCase{"OutsideOnAnOpenChain",
                                [] {
                                  return chain({{0, 0}, {1, 0}}, false, EdgeSolidSide::Outside);
                                },
                                "for closed loops"},
                      ShapeCase{"VerticalWallNeedsAsLaid",
                                [] {
                                  // The x values go 0, 0.5, 0: the chain doubles back and ends
                                  // straight above its start. The side is left at Auto, and the
                                  // message must point to the asLaid setting.
                                  return chain({{0, 0}, {0.5f, 2}, {0, 4}});
                                },
                                "asLaid"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Physics, ABadShapeIsLoggedAndLeftOutOfTheWorld) {
  World w;
  // Must exist before the object does, because the complaint is expected as soon as the object is
  // built, before any frame runs.
  LogCapture log;
  auto& o = w.object("rock", {0, 0}, [](GameObject& obj) {
    obj.addComponent<PolygonCollider2D>().setPoints({{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}});
  });
  EXPECT_FALSE(o.getComponent<PolygonCollider2D>()->inWorld());
  EXPECT_TRUE(log.contains("rock"));
  EXPECT_TRUE(log.contains("not convex"));
  w.frames(2);
  // Fixed, it takes its place.
  o.getComponent<PolygonCollider2D>()->setPoints({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  // No frame runs after the points change, so setting them must itself check the shape again and
  // put it into the world.
  EXPECT_TRUE(o.getComponent<PolygonCollider2D>()->inWorld());
}

// The mass stands in for the shape's real size: at density 1 it is pi times the squared radius.
// Scale 2 makes the radius 1 and the mass pi; back at scale 1 the radius is 0.5 and the mass a
// quarter of pi.
TEST(Physics, ShapesFollowTheObjectsScale) {
  World w;
  auto& o = w.object("wheel", {0, 0}, [](GameObject& obj) {
    obj.setLocalScale({2, 2, 1});
    obj.addComponent<Rigidbody2D>();
    obj.addComponent<CircleCollider2D>().setRadius(0.5f);
  });
  auto& rb = *o.getComponent<Rigidbody2D>();
  EXPECT_NEAR(rb.mass(), kPi * 1.0f, 1e-4f) << "radius 0.5 scaled by 2";
  o.setLocalScale({1, 1, 1});
  w.frames(1);
  EXPECT_NEAR(rb.mass(), kPi * 0.25f, 1e-4f) << "a scale change rebuilds the shape";
}

TEST(Physics, CapsuleWeighsWhatItsOutlineHolds) {
  World w;
  auto& o = w.object("leg", {0, 0}, [](GameObject& obj) {
    obj.addComponent<Rigidbody2D>();
    auto& c = obj.addComponent<CapsuleCollider2D>();
    // The width gives the end radius, 0.4 / 2 = 0.2, and the straight part is 1.4 - 0.4 = 1.0
    // high. The area is about 0.526, so density 2 gives a mass near 1.05.
    c.setSize({0.4f, 1.4f});
    c.setDensity(2);
  });
  // Two half discs of radius 0.2 and a 0.4 x 1.0 box between them.
  const float area = kPi * 0.04f + 0.4f * 1.0f;
  EXPECT_NEAR(o.getComponent<Rigidbody2D>()->mass(), 2 * area, 1e-3f);
  EXPECT_NEAR(o.getComponent<Rigidbody2D>()->box2dBody()->GetLocalCenter().y, 0.0f, 1e-5f);
  // One polygon reaching the capsule's outline: its ends and its flat sides.
  const auto& fixtures = o.getComponent<CapsuleCollider2D>()->fixtures();
  ASSERT_EQ(fixtures.size(), 1u);
  b2AABB box;
  // An identity transform keeps the box in the body's own coordinates. Box2D widens a polygon's
  // box by b2_polygonRadius on each side, so the limits below add it to the half height 0.7 and
  // the half width 0.2.
  fixtures.front()->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
  EXPECT_NEAR(box.upperBound.y, 0.7f + b2_polygonRadius, 1e-4f);
  EXPECT_NEAR(box.lowerBound.x, -0.2f - b2_polygonRadius, 1e-4f);
}

TEST(Physics, DisabledColliderStopsActing) {
  World w;
  auto& shelf = w.object("shelf", {0, 0}, [](GameObject& o) { o.addComponent<BoxCollider2D>().setSize({4, 0.2f}); });
  auto& box = w.box("box", {0, 1}, {0.5f, 0.5f});
  w.frames(120);
  // Resting height: half the shelf's thickness, 0.1, plus half the box, 0.25. It is asserted so
  // that the later fall is known to start from the shelf.
  ASSERT_NEAR(box.position().y, 0.35f, 0.03f);
  // Box2D doesn't move sleeping bodies, so switching the shelf off must also wake the box, or it
  // would hang at 0.35.
  shelf.getComponent<BoxCollider2D>()->setEnabled(false);
  w.frames(60);
  EXPECT_LT(box.position().y, -2.0f) << "even though the box had gone to sleep on it";
}

TEST(Physics, LayersThatDoNotCollidePassThrough) {
  World w;
  w.physics->setLayersCollide(0, 3, false);
  w.ground();
  auto& ghost = w.box("ghost", {0, 2}, {1, 1});
  // The layer changes after the box is built, so the new filter must reach a collider that already
  // exists.
  ghost.getComponent<BoxCollider2D>()->setLayer(3);
  // The control: it stays on the default layer, far enough to the side not to meet the ghost, and
  // shows that the ground still holds others up.
  auto& solid = w.box("solid", {5, 2}, {1, 1});
  w.frames(120);
  EXPECT_LT(ghost.position().y, -5.0f);
  EXPECT_NEAR(solid.position().y, 0.5f, 0.03f);
  // The rule was set as (0, 3) and is asked as (3, 0): order must not matter. Layer 3 still
  // collides with itself.
  EXPECT_FALSE(w.physics->layersCollide(3, 0));
  EXPECT_TRUE(w.physics->layersCollide(3, 3));
}

TEST(Physics, AGroupKeepsToItselfWithinOneObjectTreeOnly) {
  // Two copies of a "vehicle" whose parts share group 1: parts of one copy pass through each other,
  // parts of different copies collide.
  World w;
  // Without gravity the dynamic parts head along x towards the roots instead of falling away.
  w.physics->setGravity({0, 0});
  auto copy = [&](const std::string& name, float y) {
    auto& root = w.object(name, {0, y}, [](GameObject& o) {
      o.addComponent<Rigidbody2D>().setBodyType(BodyType::Static);
      auto& c = o.addComponent<BoxCollider2D>();
      c.setSize({1, 1});
      c.setGroup(1);
    });
    // The part is a child of the root but has its own body, so it can move against the static
    // root, and only the shared tree and group let it through.
    auto& part = w.object(
        name + "Part", {-3, y},
        [](GameObject& o) {
          auto& rb = o.addComponent<Rigidbody2D>();
          rb.setVelocity({4, 0});
          auto& c = o.addComponent<BoxCollider2D>();
          c.setSize({0.5f, 0.5f});
          c.setGroup(1);
        },
        &root);
    return &part;
  };
  GameObject* ownPart = copy("a", 0);
  // Ten units up, this copy stays clear of the first. It is here to provide a second tree with the
  // same group number.
  copy("b", 10);
  // A part of b sent through a's root instead.
  auto& stray = w.object(
      "stray", {-3, 0.3f},
      [](GameObject& o) {
        auto& rb = o.addComponent<Rigidbody2D>();
        rb.setVelocity({4, 0});
        auto& c = o.addComponent<BoxCollider2D>();
        c.setSize({0.5f, 0.5f});
        c.setGroup(1);
      },
      w.engine.findByPath("b"));
  w.frames(90);
  EXPECT_GT(ownPart->position().x, 2.0f) << "passed through its own root";
  // Contact comes at about -0.75: half the root's width, 0.5, plus half the stray's, 0.25. The
  // limit leaves some room for the solver.
  EXPECT_LT(stray.position().x, -0.5f) << "stopped by the other copy's root";
}
