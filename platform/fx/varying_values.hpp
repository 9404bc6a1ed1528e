#pragma once
// Values an effect varies: a random range, a curve over a particle's life, a colour gradient and a
// random choice between two colours. In content:
//   FloatRange  2.5            or [1, 4]                      (a random value between the two)
//   Curve       1              or [[0, 0.2], [0.3, 1], [1, 0]] ([life 0..1, value] keys, linear between)
//   Gradient    ["#ffd040", "#ff400000"]  (evenly spaced)  or [[0, "#ffd040"], [0.2, "#ff8020"], [1, "#40404000"]]
//   ColorRange  "#ff0000"      or ["#ff0000", "#a00000"]      (a random blend of the two)
#include <utility>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/core/math.hpp"
#include "platform/core/random.hpp"

namespace engine {

struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float value) : min(value), max(value) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
  constexpr bool operator==(const FloatRange&) const = default;
  // A fixed value draws nothing from the generator, so it leaves the game's sequence alone.
  float pick(Random& random) const { return min == max ? min : random.rangeFloat(min, max); }
};

// A piecewise linear function of a particle's life (0 at birth, 1 at death); 1 everywhere when empty.
struct Curve {
  std::vector<std::pair<float, float>> keys;  // (life, value), life ascending in 0..1
  Curve() = default;
  Curve(float constant) : keys{{0.0f, constant}} {}
  Curve(std::vector<std::pair<float, float>> k) : keys(std::move(k)) {}
  float evaluate(float life) const;
};

struct Gradient {
  std::vector<std::pair<float, Color>> keys;  // (life, colour), life ascending in 0..1
  Gradient() = default;
  Gradient(std::vector<std::pair<float, Color>> k) : keys(std::move(k)) {}
  // White everywhere when empty.
  Color evaluate(float life) const;
};

struct ColorRange {
  Color a = Color::white(), b = Color::white();
  ColorRange() = default;
  ColorRange(Color c) : a(c), b(c) {}
  ColorRange(Color first, Color second) : a(first), b(second) {}
  Color pick(Random& random) const { return a == b ? a : lerp(a, b, random.rangeFloat(0, 1)); }
};

inline Color operator*(Color x, Color y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

template <>
struct FieldCodec<FloatRange> {
  static const char* kind() { return "a number or a range [min, max]"; }
  static Result<void> read(const json& j, FloatRange& out, BuildContext& ctx);
  static json write(const FloatRange& v);
};

template <>
struct FieldCodec<Curve> {
  static const char* kind() { return "a number or an array of [life 0..1, value] keys"; }
  static Result<void> read(const json& j, Curve& out, BuildContext& ctx);
  static json write(const Curve& v);
};

template <>
struct FieldCodec<Gradient> {
  static const char* kind() { return "an array of two or more colours, or of [life 0..1, colour] keys"; }
  static Result<void> read(const json& j, Gradient& out, BuildContext& ctx);
  static json write(const Gradient& v);
};

template <>
struct FieldCodec<ColorRange> {
  static const char* kind() { return "a colour or an array of two colours to pick between"; }
  static Result<void> read(const json& j, ColorRange& out, BuildContext& ctx);
  static json write(const ColorRange& v);
};

}  // namespace engine
