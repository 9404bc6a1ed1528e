#pragma once
// Colour arithmetic of the UI's looks: tints multiply, group alpha fades.
#include "platform/core/math.hpp"

namespace engine {

constexpr Color multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
constexpr Color faded(Color c, float alpha) {
  return {c.r, c.g, c.b, c.a * alpha};
}

}  // namespace engine
