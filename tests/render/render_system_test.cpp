// What the render system draws, in which order, and how drawables come and go (even mid-frame).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/render/shape_renderer.hpp"
#include "render_test_support.hpp"

namespace engine::test {
namespace {

// Keeps a log of what the frame asked for.
class RecordingRenderer : public NullRenderer {
 public:
  // The log belongs to the caller and is shared with the probes, so renderer calls and drawables
  // land in one sequence. The 320 by 240 size is what the view later reports as its screen.
  explicit RecordingRenderer(std::vector<std::string>& log) : NullRenderer({320, 240}), log_(log) {}
  void beginFrame(Color) override { log_.push_back("begin"); }
  void endFrame() override { log_.push_back("end"); }
  void fillVerticalGradient(const Rect&, Color top, Color bottom) override {
    log_.push_back("sky " + show(top) + " " + show(bottom));
  }

 private:
  std::vector<std::string>& log_;
};

// A world drawable with fixed sort keys that writes its name to the shared log when drawn. Its
// `onDraw` hook runs inside the system's walk over its drawables, which lets a test change the
// list mid-frame.
class Probe : public WorldDrawable {
 public:
  Probe(std::vector<std::string>& log, std::string name, int order, float depth)
      : log_(log), name_(std::move(name)), order_(order), depth_(depth) {}
  void drawWorld(Renderer&, const WorldView&) override {
    // Logged before the hook runs, so a probe that removes itself still shows up in the current
    // frame.
    log_.push_back(name_);
    if (onDraw) onDraw();
  }
  int sortingOrder() const override { return order_; }
  float sortingDepth() const override { return depth_; }
  std::function<void()> onDraw;

 private:
  std::vector<std::string>& log_;
  std::string name_;
  int order_;
  float depth_;
};

// The overlay counterpart of Probe: it has an order but no depth.
class OverlayProbe : public OverlayDrawable {
 public:
  OverlayProbe(std::vector<std::string>& log, std::string name, int order)
      : log_(log), name_(std::move(name)), order_(order) {}
  void drawOverlay(Renderer&) override { log_.push_back(name_); }
  int overlayOrder() const override { return order_; }

 private:
  std::vector<std::string>& log_;
  std::string name_;
  int order_;
};

// `log` must stay declared before `engine`: the renderer inside the engine holds a reference to
// it, and members are destroyed in reverse order.
struct Fixture {
  std::vector<std::string> log;
  Engine engine;
  // The engine owns the system; this pointer only borrows it. The cast is needed because the
  // system is handed back as its base type.
  RenderSystem* system = static_cast<RenderSystem*>(
      &engine.addSystem(std::make_unique<RenderSystem>(std::make_unique<RecordingRenderer>(log))));

  // Clears the log, steps the engine once by a sixtieth of a second and returns a copy, so each
  // result holds that one frame and later frames don't change it.
  std::vector<std::string> frame() {
    log.clear();
    engine.step(1.0 / 60);
    return log;
  }
};

using Log = std::vector<std::string>;

TEST(RenderSystem, SkyThenWorldByOrderAndDepthThenOverlays) {
  Fixture f;
  auto& camera = f.engine.createObject("Camera").addComponent<Camera>();
  camera.skyTop = Color::rgb(0x112233);
  camera.skyBottom = Color::rgb(0x445566);
  // Added in a scrambled order; equal keys keep the order they were added in.
  Probe front(f.log, "front", 5, 0), farBack(f.log, "far", 0, 10), nearBack(f.log, "near", 0, -1),
      tieA(f.log, "tieA", 0, 2), tieB(f.log, "tieB", 0, 2), behind(f.log, "behind", -3, 0);
  OverlayProbe hud(f.log, "hud", 0), panel(f.log, "panel", 10), cover(f.log, "cover", 20);
  for (Probe* p : {&front, &farBack, &nearBack, &tieA, &tieB, &behind}) f.system->addWorld(p);
  f.system->addOverlay(&cover);
  f.system->addOverlay(&hud);
  f.system->addOverlay(&panel);

  // Lower order draws first, and within an order the greater depth does. "behind" has order -3;
  // the order 0 probes follow by depth 10, 2, 2, -1; "front" has order 5. Overlays come after the
  // whole world, by order 0, 10, 20.
  EXPECT_EQ(f.frame(), (Log{"begin", "sky #112233 #445566", "behind", "far", "tieA", "tieB", "near", "front", "hud",
                            "panel", "cover", "end"}));
}

// The two unusable cameras are created first, so picking simply the first camera would fail: one
// sits on an inactive object, the other is itself disabled.
TEST(RenderSystem, FirstEnabledCameraOnAnActiveObjectIsMain) {
  Fixture f;
  auto& inactive = f.engine.createObject("Off").addComponent<Camera>();
  inactive.gameObject().setActive(false);
  auto& disabled = f.engine.createObject("Disabled").addComponent<Camera>();
  disabled.setEnabled(false);
  auto& live = f.engine.createObject("Live").addComponent<Camera>();
  live.gameObject().setLocalPosition({7, 3, 0});
  live.orthographicSize = 12;
  EXPECT_EQ(Camera::main(f.engine), &live);
  // The view is checked after a frame, once the system has drawn with the live camera.
  f.frame();
  EXPECT_EQ(f.system->view().center, (Vec2{7, 3}));
  EXPECT_EQ(f.system->view().halfHeight, 12);
  EXPECT_EQ(f.system->view().screen, (Vec2{320, 240}));
  // The view maps pointers to the world: the centre of the screen is the camera.
  EXPECT_EQ(f.system->view().toWorld({160, 120}), (Vec2{7, 3}));
}

// With no camera there is no sky entry either, and the registered world probe is passed over.
TEST(RenderSystem, WithoutCameraOnlyOverlaysDraw) {
  Fixture f;
  Probe world(f.log, "world", 0, 0);
  OverlayProbe hud(f.log, "hud", 0);
  f.system->addWorld(&world);
  f.system->addOverlay(&hud);
  EXPECT_EQ(f.frame(), (Log{"begin", "hud", "end"}));
  // The view still maps pointers sensibly before any camera exists.
  EXPECT_GT(f.system->view().pixelsPerUnit(), 0);
}

TEST(RenderSystem, DrawablesRemovedOrAddedWhileDrawing) {
  Fixture f;
  f.engine.createObject("Camera").addComponent<Camera>();
  Probe a(f.log, "a", 0, 0), b(f.log, "b", 1, 0), c(f.log, "c", 2, 0), late(f.log, "late", 3, 0);
  f.system->addWorld(&a);
  f.system->addWorld(&b);
  f.system->addWorld(&c);
  // a removes c (not drawn yet) and itself, and adds a newcomer that waits for the next frame.
  a.onDraw = [&] {
    // "c" comes later in this same frame, so the walk must notice its removal instead of following
    // a list copied at the start.
    f.system->removeWorld(&c);
    f.system->removeWorld(&a);
    f.system->addWorld(&late);
  };
  // The sky colours are the camera's defaults, as the test sets none.
  EXPECT_EQ(f.frame(), (Log{"begin", "sky #6ec6ff #d8f1ff", "a", "b", "end"}));
  // "a" is gone, so its hook does not run again, and "late" now takes its place after "b" by order
  // 3.
  EXPECT_EQ(f.frame(), (Log{"begin", "sky #6ec6ff #d8f1ff", "b", "late", "end"}));
  // Adding twice draws once.
  f.system->addWorld(&b);
  // The two are "b" and "late".
  EXPECT_EQ(f.system->worldDrawableCount(), 2u);
}

// Nobody calls addWorld here: the component lists and unlists itself, at once and without a frame,
// as its own enabled flag or its object's active flag changes.
TEST(RenderSystem, ShapeRendererIsListedWhileEnabledOnAnActiveObject) {
  Fixture f;
  GameObject& o = f.engine.createObject("Crate");
  auto& shape = o.addComponent<ShapeRenderer>();
  EXPECT_EQ(f.system->worldDrawableCount(), 1u);
  shape.setEnabled(false);
  EXPECT_EQ(f.system->worldDrawableCount(), 0u);
  shape.setEnabled(true);
  o.setActive(false);
  EXPECT_EQ(f.system->worldDrawableCount(), 0u);
  o.setActive(true);
  EXPECT_EQ(f.system->worldDrawableCount(), 1u);
  f.engine.destroy(o);
  // The count is read after a step, so the test does not require destroy() to take effect
  // immediately.
  f.frame();
  EXPECT_EQ(f.system->worldDrawableCount(), 0u);
}

TEST(RenderSystem, ShapeSortingFollowsOrderThenDepth) {
  // Recorded by the colour each shape fills with.
  struct ShapeLog : RecordingRenderer {
    using RecordingRenderer::RecordingRenderer;
    void fillCircle(Vec2, float, Color c) override { log.push_back(show(c)); }
    // Separate from the log the base class writes to, so begin, sky and end entries don't mix with
    // the circles.
    std::vector<std::string> log;
  };
  std::vector<std::string> frameLog;
  Engine engine;
  auto renderer = std::make_unique<ShapeLog>(frameLog);
  // Taken before the move below; the engine's render system then owns the renderer and keeps it
  // alive.
  ShapeLog* shapes = renderer.get();
  engine.addSystem(std::make_unique<RenderSystem>(std::move(renderer)));
  engine.createObject("Camera").addComponent<Camera>();
  // The object's z position serves as the sorting depth, and the fill colour acts as a name tag in
  // the log.
  const auto circle = [&](const char* name, int order, float z, std::uint32_t rgb) {
    GameObject& o = engine.createObject(name);
    o.setLocalPosition({0, 0, z});
    auto& s = o.addComponent<ShapeRenderer>();
    s.kind = ShapeKind::Circle;
    s.order = order;
    s.fillColor = Color::rgb(rgb);
  };
  circle("wheel", 2, 0, 0x000002);
  circle("body", 1, 0, 0x000001);
  circle("farHill", 0, 5, 0x000000);
  circle("nearHill", 0, 1, 0x000010);
  engine.step(1.0 / 60);
  // Both hills have order 0, so z 5 draws before z 1; the body (order 1) and the wheel (order 2)
  // follow, although the wheel was created first.
  EXPECT_EQ(shapes->log, (Log{"#000000", "#000010", "#000001", "#000002"}));
}

}  // namespace
}  // namespace engine::test
