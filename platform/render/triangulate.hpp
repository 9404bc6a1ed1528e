#pragma once
// Splits a simple polygon (no self-intersections, either winding) into triangles by ear clipping.
// Terrain fills are triangulated once and then drawn with Renderer::fillTriangles every frame.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

// Index triples into `points`. Fewer than 3 usable points give no triangles. A polygon that is not
// simple still yields triangles covering roughly its area, never an endless loop.
std::vector<std::uint32_t> triangulatePolygon(std::span<const Vec2> points);

// The same, as a flat list of triangle corners ready for fillTriangles.
std::vector<Vec2> triangulatedCorners(std::span<const Vec2> points);

}  // namespace engine
