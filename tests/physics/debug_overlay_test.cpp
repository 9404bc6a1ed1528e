// The physics debug overlay: what it draws, that it culls, and that the flag puts it in the frame.
#include "physics_test_support.hpp"
#include "platform/physics/physics_debug_overlay.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/null/null_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/runtime/physics_debug_layer.hpp"

using namespace physics_test;

namespace {

class RecordingRenderer : public NullRenderer {
 public:
  int polylines = 0, rects = 0;
  std::size_t points = 0;
  std::vector<Color> colours;
  void drawPolyline(std::span<const Vec2> pts, float, Color c, bool) override {
    ++polylines;
    points += pts.size();
    colours.push_back(c);
  }
  void fillRect(const Rect&, Color) override { ++rects; }
};

// What the overlay asks to draw, in a 16:9 view 10 m high around `centre`.
class RecordingDrawing : public DebugDrawing {
 public:
  explicit RecordingDrawing(Vec2 centre) : centre_(centre) {}
  int polylines = 0, dots = 0;
  std::size_t points = 0;
  std::vector<Color> colours;
  Area visibleArea() const override {
    const Vec2 half{5.0f * 1280 / 720, 5};
    return {centre_ - half, centre_ + half};
  }
  void polyline(std::span<const Vec2> pts, float, Color c, bool) override {
    ++polylines;
    points += pts.size();
    colours.push_back(c);
  }
  void dot(Vec2, float, Color) override { ++dots; }

 private:
  Vec2 centre_;
};

}  // namespace

TEST(Physics, OverlayDrawsShapesJointsAndContacts) {
  World w;
  w.ground(0, -20, 20);
  makeVehicle(w, {0, 1.1f});
  w.triggerBox("coin", {3, 1}, {0.5f, 0.5f});
  w.frames(30);
  RecordingDrawing r({0, 1});
  w.physics->debugOverlay().draw(r);
  // Ground, chassis, two wheels (outline and spoke each), the coin, and three lines per joint.
  EXPECT_GE(r.polylines, 1 + 1 + 4 + 1 + 6);
  EXPECT_GE(r.dots, 2 + 2) << "joint anchors and the wheels' contact points";
  EXPECT_NE(std::find(r.colours.begin(), r.colours.end(), Color{0.95f, 0.85f, 0.25f, 1}), r.colours.end())
      << "the trigger is drawn in its own colour";
}

TEST(Physics, OverlayLeavesOutWhatIsNotInView) {
  World w;
  w.ground(0, -50, 2000);  // a long terrain chain
  w.box("far", {1000, 1}, {1, 1});
  RecordingDrawing r({0, 0});
  w.physics->debugOverlay().draw(r);
  EXPECT_EQ(r.polylines, 1) << "only the ground, and only its visible run";
  EXPECT_LT(r.points, 40u);
}

TEST(Physics, DebugFlagPutsTheOverlayInTheRenderedFrame) {
  Engine engine;
  auto recorder = std::make_unique<RecordingRenderer>();
  RecordingRenderer* r = recorder.get();
  auto& physics = static_cast<PhysicsWorld&>(engine.addSystem(std::make_unique<PhysicsWorld>(engine)));
  auto& render = static_cast<RenderSystem&>(engine.addSystem(std::make_unique<RenderSystem>(std::move(recorder))));
  PhysicsDebugLayer layer(physics);  // as the runtime puts it in every frame
  render.addWorld(&layer);
  engine.createObject("camera").addComponent<Camera>();
  auto& crate = engine.createObject("crate");
  crate.addComponent<Rigidbody2D>();
  crate.addComponent<BoxCollider2D>();
  engine.step(1.0 / 60);
  EXPECT_EQ(r->polylines, 0);
  physics.setDebugDraw(true);
  engine.step(1.0 / 60);
  EXPECT_GE(r->polylines, 1);
  physics.setDebugDraw(false);
  const int drawn = r->polylines;
  engine.step(1.0 / 60);
  EXPECT_EQ(r->polylines, drawn);
}
