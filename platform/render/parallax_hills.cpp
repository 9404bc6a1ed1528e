#include "platform/render/parallax_hills.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"

namespace engine {

namespace {
// Columns of the silhouette, in pixels: smooth enough for gentle hills, cheap on the CPU.
constexpr float kColumnPixels = 8;
}  // namespace

Result<void> FieldCodec<HillLayer>::read(const json& j, HillLayer& out, BuildContext& ctx) {
  if (!j.is_object()) return wrongKind(kind(), j);
  HillLayer layer;
  for (auto& [key, value] : j.items()) {
    Result<void> r;
    if (key == "color")
      r = FieldCodec<Color>::read(value, layer.color, ctx);
    else if (key == "parallax")
      r = FieldCodec<float>::read(value, layer.parallax, ctx);
    else if (key == "baseline")
      r = FieldCodec<float>::read(value, layer.baseline, ctx);
    else if (key == "amplitude")
      r = FieldCodec<float>::read(value, layer.amplitude, ctx);
    else if (key == "wavelength")
      r = FieldCodec<float>::read(value, layer.wavelength, ctx);
    else if (key == "seed")
      r = FieldCodec<float>::read(value, layer.seed, ctx);
    else
      return fail("a hill layer has no key \"" + key + "\"; expected " + kind());
    if (!r) return fail("hill layer \"" + key + "\": " + r.error());
  }
  if (layer.parallax < 0 || layer.parallax > 1)
    return fail("a hill layer's \"parallax\" must be between 0 and 1, got " + std::to_string(layer.parallax));
  if (layer.amplitude < 0)
    return fail("a hill layer's \"amplitude\" must be 0 or more, got " + std::to_string(layer.amplitude));
  if (!(layer.wavelength > 0))
    return fail("a hill layer's \"wavelength\" must be more than 0, got " + std::to_string(layer.wavelength));
  out = layer;
  return {};
}

json FieldCodec<HillLayer>::write(const HillLayer& v) {
  return {{"color", FieldCodec<Color>::write(v.color)},
          {"parallax", v.parallax},
          {"baseline", v.baseline},
          {"amplitude", v.amplitude},
          {"wavelength", v.wavelength},
          {"seed", v.seed}};
}

ParallaxHills::ParallaxHills() {
  // Far, middle and near: paler and slower the farther they are.
  layers = {{Color::rgb(0xb9d8c2), 0.08f, -0.6f, 1.6f, 22, 0.0f},
            {Color::rgb(0x8fc39a), 0.18f, -1.8f, 1.3f, 15, 3.7f},
            {Color::rgb(0x6aaa78), 0.32f, -3.0f, 1.0f, 10, 8.1f}};
}

float ParallaxHills::sortingDepth() const {
  return gameObject().position().z;
}

float ParallaxHills::layerHeight(const HillLayer& layer, float along) {
  // Two sines of unrelated periods: rolling hills that do not visibly repeat.
  const float u = along / layer.wavelength * 2 * kPi + layer.seed;
  const float wave = 0.62f * std::sin(u) + 0.38f * std::sin(u * 2.37f + layer.seed * 1.7f);
  return layer.baseline + layer.amplitude * (0.5f + 0.5f * wave);
}

void ParallaxHills::drawWorld(Renderer& renderer, const WorldView& view) {
  const float ppu = view.pixelsPerUnit();
  if (!(ppu > 0) || !std::isfinite(ppu) || view.screen.x <= 0 || layers.empty()) return;
  const Vec2 anchor = gameObject().position().xy();
  const int columns = static_cast<int>(std::ceil(view.screen.x / kColumnPixels));
  const std::size_t stride = static_cast<std::size_t>(columns) + 1;

  // The top of every layer at every column first, in pixels.
  tops_.assign(layers.size() * stride, 0);
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const HillLayer& layer = layers[l];
    const float scroll = (view.center.x - anchor.x) * layer.parallax;
    const float sink = (view.center.y - anchor.y) * layer.parallax;
    for (int i = 0; i <= columns; ++i) {
      const float px = std::min(view.screen.x, static_cast<float>(i) * kColumnPixels);
      const float along = scroll + (px - view.screen.x / 2) / ppu;
      tops_[l * stride + i] = view.screen.y / 2 - (layerHeight(layer, along) - sink) * ppu;
    }
  }
  // Each layer is filled only down to where the nearer ones (drawn over it) begin: the far layers
  // then cost a band each rather than the whole lower screen. Between two columns a nearer layer's
  // top is a straight line, never lower than the lower of its two ends, so a flat band bottom there
  // leaves no gap.
  layerTriangles_.resize(layers.size());
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const float* top = &tops_[l * stride];
    std::vector<Vec2>& out = layerTriangles_[l];
    out.clear();
    for (int i = 1; i <= columns; ++i) {
      float bottom = view.screen.y;
      for (std::size_t n = l + 1; n < layers.size(); ++n)
        bottom = std::min(bottom, std::max(tops_[n * stride + i - 1], tops_[n * stride + i]));
      if (bottom <= top[i - 1] && bottom <= top[i]) continue;
      const float x0 = std::min(view.screen.x, static_cast<float>(i - 1) * kColumnPixels);
      const float x1 = std::min(view.screen.x, static_cast<float>(i) * kColumnPixels);
      const Vec2 a{x0, top[i - 1]}, b{x1, top[i]};
      const Vec2 c{x1, std::max(bottom, top[i])}, d{x0, std::max(bottom, top[i - 1])};
      out.insert(out.end(), {a, b, c, a, c, d});
    }
  }
  for (std::size_t l = 0; l < layers.size(); ++l) renderer.fillTriangles(layerTriangles_[l], layers[l].color);
}

}  // namespace engine
