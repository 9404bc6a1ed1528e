// One frame of a busy level drawn by the software renderer at 1280x720, as a phone without a GPU or
// the screenshot path would: sky, hills, a 2,000-point terrain, a vehicle, 20 stickmen, 30 coins and
// a HUD of ten labels. The aim is under 8 ms a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image.hpp"
#include "platform/render/parallax_hills.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sdl/sdl_renderer.hpp"
#include "platform/render/shape_renderer.hpp"

namespace {

using namespace engine;

// Makes one object carrying one ShapeRenderer and returns that component, so the caller can fill
// in the fields its kind needs (points, radius, size, line width) before a step draws it. The
// position is local to the parent; free-standing shapes pass nullptr.
ShapeRenderer& shape(Engine& e, GameObject* parent, Vec2 at, ShapeKind kind, Color fill, int order) {
  GameObject& o = e.createObject("shape", parent);
  o.setLocalPosition({at.x, at.y, 0});
  auto& s = o.addComponent<ShapeRenderer>();
  s.kind = kind;
  s.fillColor = fill;
  s.order = order;
  return s;
}

class Hud : public OverlayDrawable {
 public:
  void drawOverlay(Renderer& r) override {
    static const char* const texts[] = {"分数 12840", "金币 57", "继续",       "下一关",  "暂停",
                                        "gas",        "brake",   "最高 30210", "第 3 关", "距离 412 m"};
    TextStyle style;
    style.color = Color::white();
    // Two rows of five, 250 pixels apart: i = 7 lands in column 2 of the lower row, at x = 520, y
    // = 640. The last column ends at 1240 and the lower row at 700, inside the 1280x720 picture.
    for (int i = 0; i < 10; ++i) {
      const Rect box{20.0f + (i % 5) * 250.0f, i < 5 ? 20.0f : 640.0f, 220, 60};
      if (i >= 5) r.fillRoundedRect(box, 16, Color::rgb(0x000000, 0.35f));
      style.size = i < 2 ? 40.0f : 28.0f;
      r.drawText(texts[i], box, style);
    }
  }
};

// Builds the whole scene in its constructor, so a benchmark makes it once and times only the
// steps. The engine owns the render system and, through it, the renderer; the pointer kept here
// owns nothing.
struct BusyLevel {
  Engine engine;
  Hud hud;
  SdlRenderer* renderer = nullptr;

  BusyLevel() {
    Log::setStderrEnabled(false);
    auto made = SdlRenderer::offscreen(1280, 720);
    if (!made) throw std::runtime_error(made.error());
    // Taken before the move below, which leaves made with an empty pointer.
    renderer = made->get();
    auto& system = static_cast<RenderSystem&>(engine.addSystem(std::make_unique<RenderSystem>(std::move(*made))));
    system.addOverlay(&hud);

    auto& camera = engine.createObject("Camera").addComponent<Camera>();
    camera.gameObject().setLocalPosition({60, 4, 0});
    // Half the view's height: 14 m high and 14 x 1280 / 720 = 24.9 m wide, so about x = 47.6 to
    // 72.4. The car, stickmen and coins are placed inside that span, so none is left out of the
    // picture.
    camera.orthographicSize = 7;
    engine.createObject("Hills").addComponent<ParallaxHills>();

    // 2,000 points of ground, 400 m of it; the camera sees about 25 m.
    auto& ground = shape(engine, nullptr, {0, 0}, ShapeKind::Terrain, Color::rgb(0x8b5a2b), 0);
    for (int i = 0; i < 2000; ++i) {
      const float x = i * 0.2f;
      ground.points.push_back({x, 2 * std::sin(x * 0.11f) + 0.6f * std::sin(x * 0.7f)});
    }
    ground.bottom = -40;
    ground.grassThickness = 0.35f;

    // The vehicle: chassis, cabin, two wheels with hubs, two springs.
    GameObject& car = engine.createObject("Car");
    car.setLocalPosition({60, 4, 0});
    car.setLocalRotation(8);
    auto& chassis = shape(engine, &car, {0, 0}, ShapeKind::Polygon, Color::rgb(0xd23c3c), 10);
    chassis.points = {{-2, -0.4f}, {2, -0.4f}, {2.2f, 0.3f}, {0.8f, 0.5f}, {-1.8f, 0.5f}, {-2.2f, 0.1f}};
    chassis.outlineWidth = 0.06f;
    auto& cabin = shape(engine, &car, {-0.4f, 0.9f}, ShapeKind::RoundedRectangle, Color::rgb(0xf0d060), 9);
    cabin.size = {1.8f, 0.9f};
    cabin.outlineWidth = 0.05f;
    for (float x : {-1.4f, 1.4f}) {
      auto& spring = shape(engine, &car, {0, 0}, ShapeKind::LineStrip, Color::rgb(0x555555), 8);
      spring.points = {{x, -0.3f}, {x + 0.1f, -0.5f}, {x - 0.1f, -0.6f}, {x, -0.8f}};
      spring.lineWidth = 0.08f;
      auto& tyre = shape(engine, &car, {x, -0.9f}, ShapeKind::Circle, Color::rgb(0x222222), 11);
      tyre.radius = 0.55f;
      // Shares its centre with the larger tyre, so it needs the higher order (12 over 11) to stay
      // visible.
      auto& hub = shape(engine, &car, {x, -0.9f}, ShapeKind::Circle, Color::rgb(0xcccccc), 12);
      hub.radius = 0.22f;
    }

    // Twenty stickmen: a head and five bones each.
    for (int i = 0; i < 20; ++i) {
      GameObject& man = engine.createObject("Stickman");
      man.setLocalPosition({50 + i * 1.1f, 3 + (i % 3) * 0.4f, 0});
      // Spreads the tilts between -20 and 19 without a random source, so the picture is the same
      // each time: i = 0 gives -20, i = 1 gives 17, i = 2 gives 14.
      man.setLocalRotation(static_cast<float>((i * 37) % 40 - 20));
      const Color ink = Color::black();
      auto& head = shape(engine, &man, {0, 1.5f}, ShapeKind::Circle, ink, 20);
      head.radius = 0.22f;
      const std::vector<std::vector<Vec2>> bones = {{{0, 1.3f}, {0, 0.5f}},
                                                    {{0, 1.2f}, {-0.35f, 0.9f}, {-0.5f, 0.55f}},
                                                    {{0, 1.2f}, {0.35f, 0.9f}, {0.5f, 0.6f}},
                                                    {{0, 0.5f}, {-0.25f, 0.05f}, {-0.3f, -0.4f}},
                                                    {{0, 0.5f}, {0.25f, 0.05f}, {0.35f, -0.4f}}};
      // Each bone is an object of its own, so a man costs six shapes and the twenty together 120.
      for (const auto& b : bones) {
        auto& bone = shape(engine, &man, {0, 0}, ShapeKind::LineStrip, ink, 20);
        bone.points = b;
        bone.lineWidth = 0.12f;
      }
    }

    // Thirty coins: a gold disc with a darker rim and a highlight.
    for (int i = 0; i < 30; ++i) {
      const Vec2 at{48 + i * 0.8f, 5.5f + 0.5f * std::sin(i * 0.6f)};
      auto& coin = shape(engine, nullptr, at, ShapeKind::Circle, Color::rgb(0xf5c518), 5);
      coin.radius = 0.3f;
      coin.outlineWidth = 0.05f;
      coin.outlineColor = Color::rgb(0xb8860b);
      // The highlight's far edge is about 0.21 from the coin's centre, within the 0.3 radius, and
      // order 6 puts it over the coin's 5.
      auto& shine = shape(engine, nullptr, at + Vec2{-0.08f, 0.08f}, ShapeKind::Circle, Color::rgb(0xfff3b0), 6);
      shine.radius = 0.1f;
    }
  }
};

// Building the level and the first step happen before the loop, so neither counts in the frame
// time.
void BM_BusyLevelFrame(benchmark::State& state) {
  BusyLevel level;
  level.engine.step(1.0 / 60);  // the first frame rasterises the labels
  // To look at the measured frame: STICKDRIVE_BENCH_SHOT=frame.png bench_render
  if (const char* shot = std::getenv("STICKDRIVE_BENCH_SHOT")) {
    if (auto image = level.renderer->capture()) {
      // A failed write skips the benchmark with its error; a failed capture just leaves no picture
      // and the timing goes on.
      if (auto written = writePng(*image, shot); !written) state.SkipWithError(written.error().c_str());
    }
  }
  for (auto _ : state) level.engine.step(1.0 / 60);
  state.counters["textRasterised"] = static_cast<double>(level.renderer->textStats().rasterised);
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMillisecond);

// The floor under the busy frame: the same picture size and step with only a camera in the scene,
// so the difference between the two is what the level's content and HUD cost.
void BM_SkyOnlyFrame(benchmark::State& state) {
  Engine engine;
  auto made = SdlRenderer::offscreen(1280, 720);
  engine.addSystem(std::make_unique<RenderSystem>(std::move(*made)));
  engine.createObject("Camera").addComponent<Camera>();
  for (auto _ : state) engine.step(1.0 / 60);
}
BENCHMARK(BM_SkyOnlyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
