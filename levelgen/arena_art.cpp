/*
 * Turns the arena items and deadly pits of a level into scene objects. arenaObjects looks up
 * template, name stem and holder for an item, asks arenaItemSpots where its things stand and hangs
 * one template copy per spot in the holder. Coins are placed from roadHeightAt, which spans a pit
 * with a straight line, the other kinds from the ground itself. holeObject stands apart and builds
 * the trigger and spikes of one pit. Everything is computed from the arguments; no state is kept
 * between calls.
 */
#include "levelgen/arena_art.hpp"

#include <cmath>
#include <map>

#include "levelgen/scene_art.hpp"

namespace levelgen {

namespace {

// A copy of a template at a place, under a name of its own.
Json templateCopy(const char* path, const std::string& name, double x, double y) {
  Json o = Json::object();
  o["template"] = path;
  o["name"] = name;
  o["position"] = xy(x, y);
  return o;
}

const char* templateOf(const ArenaItem& item) {
  switch (item.type) {
    case ArenaItemType::Stickmen:
      return kStickmanTemplate;
    case ArenaItemType::Gallows:
      return kGallowsTemplate;
    case ArenaItemType::Bombs:
      return kBombTemplate;
    case ArenaItemType::Boxes:
      return kBoxTemplate;
    case ArenaItemType::Coins:
      // readArenaItem lets only "coin" and "coin1" through, so in a level read from a file the
      // gold branch means "coin".
      return item.kind == "coin1" ? kSilverCoinTemplate : kGoldCoinTemplate;
  }
  return "";
}

const char* stemOf(const ArenaItem& item) {
  switch (item.type) {
    case ArenaItemType::Stickmen:
      return "stickman";
    case ArenaItemType::Gallows:
      return "swing";
    case ArenaItemType::Bombs:
      return "bomb";
    case ArenaItemType::Boxes:
      return "box";
    case ArenaItemType::Coins:
      return "coin";
  }
  return "";
}

const char* holderOf(const ArenaItem& item) {
  switch (item.type) {
    case ArenaItemType::Stickmen:
    case ArenaItemType::Gallows:
      return "Enemies";
    case ArenaItemType::Bombs:
      return "Bombs";
    case ArenaItemType::Coins:
      return "Coins";
    case ArenaItemType::Boxes:
      return "Props";
  }
  return "";
}

}  // namespace

// A negative pit index means solid ground. With edges 2 m high at x = 10 and 4 m high at x = 14, x
// = 11 gives 2 + 2 * 1 / 4 = 2.5.
double roadHeightAt(const Terrain& terrain, double x) {
  const int p = terrain.pitAt(x);
  if (p < 0) return terrain.heightAt(x);
  const Pit& pit = terrain.pits[static_cast<std::size_t>(p)];
  const double a = terrain.heightAt(pit.from), b = terrain.heightAt(pit.to);
  return a + (b - a) * (x - pit.from) / (pit.to - pit.from);
}

Json holeObject(const Pit& pit, std::size_t k) {
  const double width = pit.to - pit.from, centre = (pit.from + pit.to) / 2;
  // The trigger reaches from wall to wall a little above the floor: a wheel or a ragdoll that gets
  // down there touches it, a vehicle flying over never does.
  Obj hole("hole" + std::to_string(k));
  hole.tag("holedie").at(centre, pit.floor);
  hole.component(component("BoxCollider2D", {{"isTrigger", true}, {"offset", xy(0, 0.45)}, {"size", xy(width, 0.9)}}));
  // Spikes across the floor, a tooth every 0.45 m, so the player sees the hole kills.
  Json teeth = Json::array();
  // A pit 4 m wide leaves 3.4 m for teeth: 3.4 / 0.45 rounds down to 7, each then stretched to
  // about 0.486 m. The least of 2 serves narrow pits, where a 1 m one would get none.
  const int count = std::max(2, static_cast<int>(std::floor((width - 0.6) / 0.45)));
  const double step = (width - 0.6) / count, left = -(width - 0.6) / 2;
  teeth.push_back(xy(left, 0));
  for (int i = 0; i < count; ++i) {
    teeth.push_back(xy(left + step * (i + 0.5), 0.55));
    teeth.push_back(xy(left + step * (i + 1), 0));
  }
  // The last two corners lie 0.2 m below the tooth line and close the polygon into a solid strip.
  teeth.push_back(xy(-left, -0.2));
  teeth.push_back(xy(left, -0.2));
  hole.component(component("ShapeRenderer", {{"kind", "polygon"},
                                             {"points", teeth},
                                             {"fillColor", "#b0bec5"},
                                             {"outlineColor", "#37474f"},
                                             {"outlineWidth", 0.04},
                                             {"sortingOrder", kObstacleOrder}}));
  return hole;
}

std::vector<Point> arenaItemSpots(const ArenaItem& item, const Terrain& terrain) {
  std::vector<Point> spots;
  const double end = item.at + item.span();
  for (int i = 0; i < item.count; ++i) {
    const double x = item.at + item.spacing * i;
    if (item.type != ArenaItemType::Coins) {
      spots.push_back({x, terrain.heightAt(x)});
      continue;
    }
    double y = roadHeightAt(terrain, x) + item.height;
    if (item.shape == "arc") {
      // Over the line between the road at the two ends, so an arc over a hole spans it evenly.
      const double t = item.count == 1 ? 0.5 : (x - item.at) / (end - item.at);
      const double a = roadHeightAt(terrain, item.at), b = roadHeightAt(terrain, end);
      // The factor 4 * t * (1 - t) is 0 at both ends and 1 in the middle, so rise is the full
      // height of the arc. With height 1 and rise 2 over level road, t = 0, 0.25 and 0.5 give 1,
      // 2.5 and 3 m.
      y = a + (b - a) * t + item.height + item.rise * 4 * t * (1 - t);
    }
    spots.push_back({x, y});
  }
  return spots;
}

Json arenaObjects(const std::vector<ArenaItem>& items, const Terrain& terrain) {
  // Counted per stem across all items: an item of three stickmen followed by one of two yields
  // stickman0 to stickman4, with no name used twice.
  std::map<std::string, int> counts;
  std::map<std::string, Obj> holders;
  // Fixes the order of the holders in the output, whatever order the items come in.
  const char* order[] = {"Enemies", "Bombs", "Props", "Coins"};
  for (const char* h : order) holders.emplace(h, Obj(h));
  std::map<std::string, bool> used;
  for (const ArenaItem& item : items) {
    const std::string stem = stemOf(item);
    Obj& holder = holders.at(holderOf(item));
    used[holderOf(item)] = true;
    for (const Point& p : arenaItemSpots(item, terrain))
      holder.child(templateCopy(templateOf(item), stem + std::to_string(counts[stem]++), p.x, p.y));
  }
  Json out = Json::array();
  for (const char* h : order)
    if (used[h]) out.push_back(holders.at(h).json());
  return out;
}

}  // namespace levelgen
