#pragma once
// Shared by the UI tests: a renderer that records what was drawn where, and an engine with the UI
// system and helpers that build canvases, elements and buttons in code and press pointers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_scaler.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/support/log_capture.hpp"

namespace uitest {

using namespace engine;

struct DrawCall {
  std::string kind;  // rect, roundedRect, circle, polygon, triangles, polyline, text, gradient
  Rect box;          // the rectangle, or the bounds of the points
  Color color;
  std::string text;
  TextStyle style;
};

class RecordingRenderer : public Renderer {
 public:
  explicit RecordingRenderer(Vec2 size = {600, 800}) : size_(size) {}
  std::vector<DrawCall> calls;

  Vec2 outputSize() const override { return size_; }
  void beginFrame(Color) override { calls.clear(); }
  void endFrame() override {}
  void fillRect(const Rect& r, Color c) override { calls.push_back({"rect", r, c, {}, {}}); }
  void fillRoundedRect(const Rect& r, float, Color c) override { calls.push_back({"roundedRect", r, c, {}, {}}); }
  void fillVerticalGradient(const Rect& r, Color top, Color) override { calls.push_back({"gradient", r, top, {}, {}}); }
  void fillCircle(Vec2 center, float radius, Color c) override {
    calls.push_back({"circle", {center.x - radius, center.y - radius, 2 * radius, 2 * radius}, c, {}, {}});
  }
  void fillPolygon(std::span<const Vec2> points, Color c, bool) override {
    calls.push_back({"polygon", bounds(points), c, {}, {}});
  }
  void fillTriangles(std::span<const Vec2> points, Color c) override {
    calls.push_back({"triangles", bounds(points), c, {}, {}});
  }
  void drawPolyline(std::span<const Vec2> points, float thickness, Color c, bool) override {
    Rect b = bounds(points);
    calls.push_back(
        {"polyline", {b.x - thickness / 2, b.y - thickness / 2, b.w + thickness, b.h + thickness}, c, {}, {}});
  }
  void drawText(std::string_view utf8, const Rect& box, const TextStyle& style) override {
    calls.push_back({"text", box, style.color, std::string(utf8), style});
  }
  Vec2 measureText(std::string_view utf8, const TextStyle& style, float) override {
    return {static_cast<float>(utf8.size()) * style.size / 2, style.size};
  }
  void setClip(std::optional<Rect>) override {}
  std::optional<Image> capture() override { return std::nullopt; }

  std::vector<DrawCall> ofKind(const std::string& kind) const {
    std::vector<DrawCall> out;
    for (auto& c : calls)
      if (c.kind == kind) out.push_back(c);
    return out;
  }

 private:
  static Rect bounds(std::span<const Vec2> points) {
    if (points.empty()) return {};
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (Vec2 p : points) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  Vec2 size_;
};

inline void expectRectNear(const Rect& got, const Rect& want, float tolerance = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.w, want.w, tolerance);
  EXPECT_NEAR(got.h, want.h, tolerance);
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui = static_cast<UiSystem*>(&engine.addSystem(std::make_unique<UiSystem>()));
    ui->setScreenSize(Vec2{600, 800});
  }

  // A root canvas scaled with the window from a reference layout, with an event system beside it.
  GameObject& canvas(const std::string& name, Vec2 reference = {600, 800}, float match = 0, int sortOrder = 0,
                     bool withEventSystem = true) {
    GameObject& o = engine.createObject(name);
    o.addComponent<Canvas>().sortOrder = sortOrder;
    auto& scaler = o.addComponent<CanvasScaler>();
    scaler.scaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = reference;
    scaler.matchWidthOrHeight = match;
    if (withEventSystem) EventSystem::ensure(o);
    return o;
  }

  // An element pinned to one anchor with a size.
  GameObject& element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                      Vec2 pivot = {0.5f, 0.5f}) {
    GameObject& o = engine.createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchor, position, size, pivot);
    return o;
  }

  // A button with a background image that counts its clicks.
  Button& button(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, int* clicks) {
    GameObject& o = element(parent, name, anchor, position, size);
    o.addComponent<UiImage>();
    Button& b = o.addComponent<Button>();
    if (clicks) b.addListener([clicks] { ++*clicks; });
    return b;
  }

  void frame() { engine.step(1.0 / 60); }
  void down(Vec2 at, std::int64_t id = 0) { engine.input().push(PointerEvent{id, PointerEvent::Phase::Down, at}); }
  void move(Vec2 at, std::int64_t id = 0) { engine.input().push(PointerEvent{id, PointerEvent::Phase::Move, at}); }
  void up(Vec2 at, std::int64_t id = 0) { engine.input().push(PointerEvent{id, PointerEvent::Phase::Up, at}); }
  // The automation driver's click on the button at a path.
  void driverClick(const std::string& path) {
    InputEvent event{std::in_place_type<ClickEvent>, ClickEvent{path}};
    engine.input().push(std::move(event));
  }
  // A press and release at one point within one frame.
  void tap(Vec2 at, std::int64_t id = 0) {
    down(at, id);
    up(at, id);
    frame();
  }

  Engine engine;
  UiSystem* ui = nullptr;
};

}  // namespace uitest
