#pragma once
// The road of a level as one surface line, left wall to right wall, with x strictly increasing (so
// the ground is drawn as plain columns and the height under any x is one number). Pits (gaps, the
// chasms under bridges) are part of the line: their walls are steep, not vertical.
#include <vector>

#include "levelgen/level_description.hpp"
#include "levelgen/level_random.hpp"

namespace levelgen {

// A hole in the road: no ground between `from` and `to` at road level.
struct Pit {
  double from = 0, to = 0;
  double floor = 0;
  std::size_t feature = 0;
  bool deadly = false;  // a death hole: its floor kills
};

// Where a bridge of planks spans a pit: its ends at road height `y`.
struct BridgeSpan {
  double from = 0, to = 0, y = 0;
  int planks = 0;
  std::size_t feature = 0;
};

struct Terrain {
  std::vector<Point> surface;
  std::vector<Pit> pits;  // gaps and bridge chasms, left to right
  std::vector<BridgeSpan> bridges;
  std::vector<double> featureStarts;  // where each feature of the description begins
  double roadEnd = 0;                 // where the far wall starts (the description's length)

  // The surface height at x (inside a pit: its floor; beyond the ends: the end height).
  double heightAt(double x) const;
  // The lowest and highest surface between two x.
  double lowestBetween(double from, double to) const;
  double highestBetween(double from, double to) const;
  // The pit (or bridge chasm) over x, if any (index into pits), else -1.
  int pitAt(double x, double margin = 0) const;
  double minY() const;
  double maxY() const;
};

// Lays the description's features from the spawn point (x 0, height 0) to the far wall.
Terrain buildTerrain(const LevelDescription& level);

// The spacing of the left and right walls that keep the vehicle on the road.
inline constexpr double kLeftWallX = -32;
inline constexpr double kWallHeight = 14;
inline constexpr double kWallRun = 8;

}  // namespace levelgen
