#pragma once
// A stretch of ground drawn with the pointer or a finger, made into a freehand feature: the stroke's
// points taken from where it began, one every metre along, never going back, never steeper than the
// steepest climb, at most as many as a freehand feature holds.
#include <vector>

#include "levelgen/level_description.hpp"

namespace editor {

// nullopt-like: a feature with no points when the stroke is too short to be a stretch of road.
levelgen::Feature freehandFromStroke(const std::vector<levelgen::Point>& stroke);

}  // namespace editor
