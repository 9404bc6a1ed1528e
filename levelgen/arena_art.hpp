#pragma once
// What the killer maps and bonus races add to a level: the stickman enemies standing on the road or
// hanging from gallows, bomb fields, coins in lines and arcs, loose boxes (all copies of the game's
// templates, placed by their origins), and the death holes (a trigger tagged "holedie" across the
// floor of each deadly pit, with spikes drawn on it).
#include <string>

#include "levelgen/level_description.hpp"
#include "levelgen/scene_json.hpp"
#include "levelgen/terrain.hpp"

namespace levelgen {

// The templates the arena items are copies of.
inline constexpr const char* kStickmanTemplate = "Enemies/stickman";      // origin at its feet
inline constexpr const char* kGallowsTemplate = "Enemies/stickmanswing";  // origin on the ground
inline constexpr const char* kBombTemplate = "Props/bomb";                // origin at its bottom
inline constexpr const char* kBoxTemplate = "Props/box";                  // origin at its bottom
inline constexpr const char* kGoldCoinTemplate = "Props/coin";            // origin at its centre
inline constexpr const char* kSilverCoinTemplate = "Props/coin1";

// The height of the road at x: over a pit, the line between its two edges (where a vehicle passes
// that jumps it), elsewhere the ground.
double roadHeightAt(const Terrain& terrain, double x);

// The floor of a death hole: the trigger that kills, sized to the pit, and its spikes.
Json holeObject(const Pit& pit, std::size_t k);

// Where each thing of an item stands (x along the road, y of its origin).
std::vector<Point> arenaItemSpots(const ArenaItem& item, const Terrain& terrain);

// The holders "Enemies", "Bombs", "Coins" and "Props" with a copy of its template for every thing of
// every item, named by kind and count (stickman0, swing0, bomb0, coin0, box0 ...); holders that would
// stay empty are left out.
Json arenaObjects(const std::vector<ArenaItem>& items, const Terrain& terrain);

}  // namespace levelgen
