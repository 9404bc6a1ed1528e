#pragma once
// How crowded a level may be. Every stickman, bomb, box and crate is a set of physics bodies, and a
// crowd of them in one place keeps the physics awake and busy every frame: past these caps a level
// would play slower than real time. A cap holds for any stretch of road of kCrowdStretch metres and
// for the whole level, kind by kind; the busiest shipped levels use up to about two thirds of one.
#include <string>
#include <vector>

#include "levelgen/level_description.hpp"

namespace levelgen {

inline constexpr double kCrowdStretch = 20;  // metres of road

struct CrowdCap {
  const char* kind;  // "stickmen": counted over the description's items of that kind (see thingsOfKind)
  int perStretch;
  int perLevel;
};

// Stickmen (standing and hanging), bombs, loose boxes, crates (stacked box obstacles), coins, and the
// other obstacles (stones, cars, containers, houses, straw bales).
const std::vector<CrowdCap>& crowdCaps();

// Every cap the level breaks, one message each, naming the kind, the place on the road and the cap
// ("lv3.json: 120 stickmen within 20 m of road from 30 m, more than the 24 a stretch may hold").
// Empty when the level may be made. The level generator and the level editor both call it.
std::vector<std::string> crowdingProblems(const LevelDescription& level, const std::string& where);

}  // namespace levelgen
