/*
 * Evaluates keyed curves and gradients at a point of a particle's life, and converts them and the
 * two range types to and from JSON. Each codec reader builds its result in locals and assigns the
 * output last, so a failed read leaves the caller's value as it was. The readers also enforce
 * ascending lives from 0 to 1, the order that the evaluators need for their search and
 * interpolation.
 */
#include "platform/fx/varying_values.hpp"

#include <string>

namespace engine {

namespace {

template <class V>
float keyTime(const std::pair<float, V>& k) {
  return k.first;
}

// Index of the last key at or before life, for keys sorted by life (keys not empty).
template <class V>
std::size_t segmentStart(const std::vector<std::pair<float, V>>& keys, float life) {
  // With lives 0, 0.3 and 1 and a life of 0.5, i moves to 1 and stops, because 1 is past 0.5. Keys
  // sharing a life are stepped over together, so the last of them starts the segment.
  std::size_t i = 0;
  while (i + 1 < keys.size() && keyTime(keys[i + 1]) <= life) ++i;
  return i;
}

Result<void> readLife(const json& j, float& out, BuildContext& ctx, float previous) {
  if (auto r = FieldCodec<float>::read(j, out, ctx); !r) return r;
  if (out < 0 || out > 1) return fail("a key's life must be from 0 to 1, got " + j.dump());
  // Equal lives pass, which lets content make a value jump: [0.5, 0] followed by [0.5, 1] switches
  // from 0 to 1 at 0.5.
  if (out < previous)
    return fail("keys must be in order of life, got " + j.dump() + " after " + std::to_string(previous));
  return {};
}

// Tests the shape only; the colour codec still decides whether the value is valid. A two-element
// array never passes, which keeps keys and colour pairs distinct from a single colour.
bool looksLikeColor(const json& j) {
  return j.is_string() || (j.is_array() && (j.size() == 3 || j.size() == 4));
}

}  // namespace

float Curve::evaluate(float life) const {
  if (keys.empty()) return 1;
  if (life <= keys.front().first) return keys.front().second;
  // The end values hold outside the keys. A life between the first and last keys has a key after
  // its segment start, so keys[i + 1] exists below.
  if (life >= keys.back().first) return keys.back().second;
  const std::size_t i = segmentStart(keys, life);
  const auto& [t0, v0] = keys[i];
  const auto& [t1, v1] = keys[i + 1];
  // Between (0, 0.2) and (0.3, 1), a life of 0.15 is halfway and gives 0.6. The comparison keeps a
  // segment of no length from dividing by zero.
  return t1 > t0 ? lerp(v0, v1, (life - t0) / (t1 - t0)) : v1;
}

Color Gradient::evaluate(float life) const {
  if (keys.empty()) return Color::white();
  if (life <= keys.front().first) return keys.front().second;
  if (life >= keys.back().first) return keys.back().second;
  const std::size_t i = segmentStart(keys, life);
  const auto& [t0, c0] = keys[i];
  const auto& [t1, c1] = keys[i + 1];
  return t1 > t0 ? lerp(c0, c1, (life - t0) / (t1 - t0)) : c1;
}

Result<void> FieldCodec<FloatRange>::read(const json& j, FloatRange& out, BuildContext& ctx) {
  if (j.is_number()) {
    float v = 0;
    if (auto r = FieldCodec<float>::read(j, v, ctx); !r) return r;
    // Min and max become equal, so pick returns the number without a random draw.
    out = FloatRange(v);
    return {};
  }
  if (!j.is_array() || j.size() != 2) return wrongKind(kind(), j);
  float lo = 0, hi = 0;
  if (auto r = FieldCodec<float>::read(j[0], lo, ctx); !r) return fail("the range's min: " + r.error());
  if (auto r = FieldCodec<float>::read(j[1], hi, ctx); !r) return fail("the range's max: " + r.error());
  if (hi < lo) return fail("a range's min must not be above its max, got " + j.dump());
  out = FloatRange(lo, hi);
  return {};
}

json FieldCodec<FloatRange>::write(const FloatRange& v) {
  // The reverse of the bare number form: [2, 2] is written back as 2.
  if (v.min == v.max) return v.min;
  return json::array({v.min, v.max});
}

Result<void> FieldCodec<Curve>::read(const json& j, Curve& out, BuildContext& ctx) {
  if (j.is_number()) {
    float v = 0;
    if (auto r = FieldCodec<float>::read(j, v, ctx); !r) return r;
    out = Curve(v);
    return {};
  }
  if (!j.is_array() || j.empty()) return wrongKind(kind(), j);
  Curve curve;
  // Starting at 0 lets the first key sit anywhere in 0 to 1.
  float previous = 0;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const json& key = j[i];
    const std::string where = "key " + std::to_string(i) + ": ";
    if (!key.is_array() || key.size() != 2) return fail(where + "expected [life, value], got " + describe(key));
    float life = 0, value = 0;
    if (auto r = readLife(key[0], life, ctx, previous); !r) return fail(where + r.error());
    if (auto r = FieldCodec<float>::read(key[1], value, ctx); !r) return fail(where + r.error());
    curve.keys.emplace_back(life, value);
    previous = life;
  }
  out = std::move(curve);
  return {};
}

json FieldCodec<Curve>::write(const Curve& v) {
  // A single key gives the same value at every life, so the plain number is enough and its life is
  // not written.
  if (v.keys.size() == 1) return v.keys.front().second;
  json a = json::array();
  for (auto& [life, value] : v.keys) a.push_back(json::array({life, value}));
  return a;
}

Result<void> FieldCodec<Gradient>::read(const json& j, Gradient& out, BuildContext& ctx) {
  if (!j.is_array() || j.size() < 2) return wrongKind(kind(), j);
  // The first entry decides the form for the whole array. A colour given as [1, 0, 0] has three
  // elements, so it is not taken for a [life, colour] key.
  const bool keyed = j[0].is_array() && j[0].size() == 2 && j[0][0].is_number();
  Gradient gradient;
  float previous = 0;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const json& entry = j[i];
    const std::string where = "key " + std::to_string(i) + ": ";
    // Even spacing: three colours get lives 0, 0.5 and 1. The size check above keeps the divisor
    // at 1 or more. In the keyed form readLife overwrites this value.
    float life = static_cast<float>(i) / static_cast<float>(j.size() - 1);
    const json* colour = &entry;
    if (keyed) {
      if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number())
        return fail(where + "expected [life, colour] like the first key, got " + describe(entry));
      if (auto r = readLife(entry[0], life, ctx, previous); !r) return fail(where + r.error());
      colour = &entry[1];
    } else if (!looksLikeColor(entry)) {
      return fail(where + "expected a colour like the first key, got " + describe(entry));
    }
    Color c;
    if (auto r = FieldCodec<Color>::read(*colour, c, ctx); !r) return fail(where + r.error());
    gradient.keys.emplace_back(life, c);
    previous = life;
  }
  out = std::move(gradient);
  return {};
}

json FieldCodec<Gradient>::write(const Gradient& v) {
  json a = json::array();
  // Lives are written out even for a gradient that was read as a plain list of colours.
  for (auto& [life, c] : v.keys) a.push_back(json::array({life, FieldCodec<Color>::write(c)}));
  return a;
}

Result<void> FieldCodec<ColorRange>::read(const json& j, ColorRange& out, BuildContext& ctx) {
  // A colour array has three or four elements, so two elements can only mean a pair: [[1, 0, 0],
  // [0, 0, 1]] is a range, [1, 0, 0] one colour.
  if (j.is_array() && j.size() == 2 && looksLikeColor(j[0]) && looksLikeColor(j[1])) {
    Color a, b;
    if (auto r = FieldCodec<Color>::read(j[0], a, ctx); !r) return fail("the first colour: " + r.error());
    if (auto r = FieldCodec<Color>::read(j[1], b, ctx); !r) return fail("the second colour: " + r.error());
    out = ColorRange(a, b);
    return {};
  }
  if (!looksLikeColor(j)) return wrongKind(kind(), j);
  Color c;
  if (auto r = FieldCodec<Color>::read(j, c, ctx); !r) return r;
  out = ColorRange(c);
  return {};
}

json FieldCodec<ColorRange>::write(const ColorRange& v) {
  if (v.a == v.b) return FieldCodec<Color>::write(v.a);
  return json::array({FieldCodec<Color>::write(v.a), FieldCodec<Color>::write(v.b)});
}

}  // namespace engine
