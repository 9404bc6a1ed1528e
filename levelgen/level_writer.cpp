/*
 * Turns a level description back into the JSON form that levels are written in, either as a
 * document or as finished text. The document is built top down: the level's own fields first, then
 * each list of things through one converter per kind, with every measured number passing through
 * the same rounding-free number helper. An item gets just the fields its type uses, so a value
 * left in an unrelated field of the struct does not survive a save and reload. Nothing is
 * validated or changed in the description on the way.
 */
#include "levelgen/level_writer.hpp"

#include <cmath>

#include "levelgen/scene_builder.hpp"

namespace levelgen {

namespace {

// Whole numbers are written without a decimal point, as people write them.
Json num(double v) {
  // The bound keeps the cast within long long and in the range where a double holds whole numbers
  // exactly. 14.0 becomes 14 and 1.2 stays 1.2; NaN and infinity fail the tests and stay doubles,
  // so they never reach the cast.
  if (std::fabs(v) < 1e15 && v == std::floor(v)) return static_cast<long long>(v);
  return v;
}

// The cases follow the field list above Feature. A new type needs its own case here, or nothing
// but its "type" would be written.
Json feature(const Feature& f) {
  Json j = Json::object();
  j["type"] = featureName(f.type);
  switch (f.type) {
    case FeatureType::Flat:
      j["length"] = num(f.length);
      break;
    case FeatureType::Hills:
      j["length"] = num(f.length);
      j["height"] = num(f.height);
      j["wavelength"] = num(f.wavelength);
      j["rise"] = num(f.rise);
      j["jitter"] = num(f.jitter);
      break;
    case FeatureType::Climb:
      j["length"] = num(f.length);
      j["height"] = num(f.height);
      break;
    case FeatureType::Ramp:
      j["length"] = num(f.length);
      j["height"] = num(f.height);
      j["drop"] = num(f.drop);
      break;
    case FeatureType::Gap:
    case FeatureType::Hole:
      j["width"] = num(f.width);
      j["depth"] = num(f.depth);
      j["step"] = num(f.step);
      break;
    case FeatureType::Steps:
      j["count"] = f.count;
      j["rise"] = num(f.rise);
      j["run"] = num(f.run);
      break;
    case FeatureType::Bridge:
      j["width"] = num(f.width);
      j["depth"] = num(f.depth);
      j["planks"] = f.planks;
      break;
    case FeatureType::Bumps:
      j["count"] = f.count;
      j["height"] = num(f.height);
      j["spacing"] = num(f.spacing);
      break;
    case FeatureType::Freehand: {
      Json list = Json::array();
      // Points keep their order, since x has to grow from one to the next; {4, 1.5} is written as
      // [4, 1.5].
      for (const Point& p : f.points) list.push_back(Json::array({num(p.x), num(p.y)}));
      j["points"] = list;
      break;
    }
  }
  return j;
}

Json obstacle(const Obstacle& o) {
  Json j = Json::object();
  j["type"] = obstacleName(o.type);
  j["at"] = num(o.at);
  switch (o.type) {
    case ObstacleType::Box:
      j["stack"] = o.stack;
      j["count"] = o.count;
      j["size"] = num(o.size);
      break;
    case ObstacleType::Stone:
      j["width"] = num(o.width);
      j["height"] = num(o.height);
      break;
    case ObstacleType::Car:
      j["color"] = o.color;
      j["facing"] = o.facing;
      break;
    case ObstacleType::Container:
      j["color"] = o.color;
      j["length"] = num(o.length);
      j["ramps"] = o.ramps;
      break;
    case ObstacleType::House:
      j["color"] = o.color;
      j["width"] = num(o.width);
      break;
    case ObstacleType::Bulk:
      j["count"] = o.count;
      break;
  }
  return j;
}

Json decoration(const Decoration& d) {
  Json j = Json::object();
  j["type"] = decorationName(d.type);
  // A set `at` means a single thing, so the repeat fields are left out even if they hold values.
  if (d.at) {
    j["at"] = num(*d.at);
  } else {
    j["every"] = num(d.every);
    j["from"] = num(d.from);
    // A negative `to` stands for the end of the level and is expressed by leaving the field out.
    if (d.to >= 0) j["to"] = num(d.to);
  }
  j["scale"] = num(d.scale);
  return j;
}

Json arenaItem(const ArenaItem& a) {
  Json j = Json::object();
  j["type"] = arenaItemName(a.type);
  j["at"] = num(a.at);
  j["count"] = a.count;
  j["spacing"] = num(a.spacing);
  // The other types do not use these four fields.
  if (a.type == ArenaItemType::Coins) {
    j["height"] = num(a.height);
    j["rise"] = num(a.rise);
    j["kind"] = a.kind;
    j["shape"] = a.shape;
  }
  return j;
}

// Keeps the order of the items, which for features is the order of the road. No items give an
// empty array, not null.
template <class T, class Write>
Json list(const std::vector<T>& items, Write write) {
  Json out = Json::array();
  for (const T& item : items) out.push_back(write(item));
  return out;
}

}  // namespace

Json describeLevel(const LevelDescription& level) {
  Json j = Json::object();
  j["title"] = level.title;
  // The mode comes from the level's name, so "mymap1" gives "killer". The name itself is not
  // written and has to be kept by the caller.
  if (level.modeGiven) j["mode"] = levelModeName(level.mode());
  // Written directly as an integer, because going through a double would alter large 64-bit seeds.
  j["seed"] = level.seed;
  j["length"] = num(level.length);
  j["theme"] = Json::object();
  j["theme"]["sky"] = Json::array({level.theme.skyTop, level.theme.skyBottom});
  j["theme"]["earth"] = level.theme.earth;
  j["theme"]["grass"] = level.theme.grass;
  j["theme"]["hills"] = level.theme.hills;
  j["features"] = list(level.features, feature);
  if (!level.obstacles.empty()) j["obstacles"] = list(level.obstacles, obstacle);
  if (!level.decorations.empty()) j["decorations"] = list(level.decorations, decoration);
  if (!level.arena.empty()) j["arena"] = list(level.arena, arenaItem);
  // Written even when it equals the default: a flag at 252 on a 274 m road stays at 252 if the
  // length is later edited in the file.
  j["flag"] = num(level.flag);
  if (level.start != 0) j["start"] = num(level.start);
  return j;
}

std::string levelText(const LevelDescription& level) {
  return formatScene(describeLevel(level));
}

}  // namespace levelgen
