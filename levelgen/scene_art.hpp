#pragma once
// The things a level is furnished with, as scene objects: obstacles with their colliders and tags,
// the finish flag, plank bridges, and the scenery drawn behind the road. Flat shapes drawn by code,
// with a darker outline, in the game's look.
#include <string>

#include "levelgen/level_description.hpp"
#include "levelgen/level_random.hpp"
#include "levelgen/scene_json.hpp"
#include "levelgen/terrain.hpp"

namespace levelgen {

// Drawing order: scenery behind the road (0), bridges and obstacles in front of it, the vehicle
// (10 and up) in front of them all.
inline constexpr int kSceneryOrder = -20;
inline constexpr int kCloudOrder = -90;
inline constexpr int kBridgeOrder = 3;
inline constexpr int kObstacleOrder = 5;

// "#rrggbb" scaled towards black (factor < 1) or white (factor > 1).
std::string shade(const std::string& hex, double factor);

Json flagObject(double x, double ground);

// One obstacle of the description (index k names its objects: stone3, box4_0 ...), placed on the
// terrain; a few make more than one object (a stack of crates).
Json obstacleObjects(const Obstacle& o, std::size_t k, const Terrain& terrain);

// A bridge of hinged planks over its chasm, pinned to a post at each end.
Json bridgeObject(const BridgeSpan& span, std::size_t k);

// One piece of scenery at x on the ground at height y.
Json decorationObject(DecorationType type, const std::string& name, double x, double y, double scale, LevelRandom& rnd);

}  // namespace levelgen
