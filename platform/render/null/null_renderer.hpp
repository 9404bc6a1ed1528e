#pragma once
// The renderer of headless runs: draws nothing, so tests and the automation driver run without any
// display. Text is measured with a fixed approximation so UI layout still has sizes to work with.
#include "platform/render/renderer.hpp"

namespace engine {

class NullRenderer : public Renderer {
 public:
  explicit NullRenderer(Vec2 outputSize = {1280, 720}) : size_(outputSize) {}

  void setOutputSize(Vec2 size) { size_ = size; }
  // Frames begun so far.
  std::uint64_t frames() const { return frames_; }

  Vec2 outputSize() const override { return size_; }
  void beginFrame(Color) override { ++frames_; }
  void endFrame() override {}
  void fillRect(const Rect&, Color) override {}
  void fillRoundedRect(const Rect&, float, Color) override {}
  void fillVerticalGradient(const Rect&, Color, Color) override {}
  void fillCircle(Vec2, float, Color) override {}
  void fillPolygon(std::span<const Vec2>, Color, bool) override {}
  void fillTriangles(std::span<const Vec2>, Color) override {}
  void drawPolyline(std::span<const Vec2>, float, Color, bool) override {}
  void drawText(std::string_view, const Rect&, const TextStyle&) override {}
  // Wide (CJK) characters count one em, others half an em; lines are 1.25 em apart.
  Vec2 measureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0) override;
  void setClip(std::optional<Rect>) override {}
  std::optional<Image> capture() override { return std::nullopt; }

 private:
  Vec2 size_;
  std::uint64_t frames_ = 0;
};

// The renderer of a headless game: as the null renderer, and neither the world nor the UI's shapes
// and texts are drawn into it at all. (Screenshots draw everything into an image of their own.)
class HeadlessRenderer final : public NullRenderer {
 public:
  bool showsWorld() const override { return false; }
  bool keepsDrawing() const override { return false; }
};

}  // namespace engine
