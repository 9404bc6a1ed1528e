/*
 * Counts the things of a level by kind and compares each kind with two caps, one for the whole
 * level and one for the most crowded stretch of road. thingsByKind reduces items and obstacles to
 * bare road positions, and crowdingProblems sorts these and slides a window over them. The kind
 * names tie the two together: a name in crowdCaps that thingsByKind never fills counts as zero.
 */
#include "levelgen/level_crowding.hpp"

#include <algorithm>
#include <map>

namespace levelgen {

namespace {

// Where along the road each thing of each kind stands.
std::map<std::string, std::vector<double>> thingsByKind(const LevelDescription& level) {
  std::map<std::string, std::vector<double>> at;
  for (const ArenaItem& a : level.arena) {
    const char* kind = a.type == ArenaItemType::Stickmen || a.type == ArenaItemType::Gallows ? "stickmen"
                       : a.type == ArenaItemType::Bombs                                      ? "bombs"
                       : a.type == ArenaItemType::Boxes                                      ? "boxes"
                                                                                             : "coins";
    for (int i = 0; i < a.count; ++i) at[kind].push_back(a.at + a.spacing * i);
  }
  for (const Obstacle& o : level.obstacles) {
    // A box obstacle of count 3 and stack 2 enters six crates, all at the same x, so they always
    // share a stretch.
    if (o.type == ObstacleType::Box)
      at["crates"].insert(at["crates"].end(), static_cast<std::size_t>(o.count * o.stack), o.at);
    else
      at["obstacles"].push_back(o.at);
  }
  return at;
}

}  // namespace

const std::vector<CrowdCap>& crowdCaps() {
  static const std::vector<CrowdCap> caps = {
      {"stickmen", 16, 120}, {"bombs", 8, 60},   {"boxes", 16, 120},
      {"crates", 16, 150},   {"coins", 80, 800}, {"obstacles", 8, 150},
  };
  return caps;
}

std::vector<std::string> crowdingProblems(const LevelDescription& level, const std::string& where) {
  std::vector<std::string> problems;
  auto things = thingsByKind(level);
  for (const CrowdCap& cap : crowdCaps()) {
    std::vector<double>& at = things[cap.kind];
    if (static_cast<int>(at.size()) > cap.perLevel)
      problems.push_back(where + ": " + std::to_string(at.size()) + " " + cap.kind + " in the level, more than the " +
                         std::to_string(cap.perLevel) + " a level may hold");
    // The most crowded stretch: a window sliding over the things in road order.
    std::sort(at.begin(), at.end());
    // first and i bound the window, while from remembers where the fullest one began, for the
    // message. Both only move forward, which needs the positions sorted. For 0, 5, 18 and 22 the
    // window drops 0 on reaching 22, and the most stays 3. Things exactly 20 m apart still count
    // together.
    std::size_t most = 0, from = 0, first = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
      while (at[i] - at[first] > kCrowdStretch) ++first;
      if (i - first + 1 > most) {
        most = i - first + 1;
        from = first;
      }
    }
    if (static_cast<int>(most) > cap.perStretch)
      problems.push_back(where + ": " + std::to_string(most) + " " + cap.kind + " within " +
                         formatNumber(kCrowdStretch) + " m of road from " + formatNumber(at[from]) +
                         " m, more than the " + std::to_string(cap.perStretch) + " a stretch of " +
                         formatNumber(kCrowdStretch) + " m may hold (spread them along the road)");
  }
  return problems;
}

}  // namespace levelgen
