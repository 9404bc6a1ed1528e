/*
 * Carries a level from its description to a finished scene, and compares such a scene with one
 * already saved. Generation loads the description and the frame of shared objects, builds the
 * terrain, checks that things stand on road and not over pits, and only then assembles the scene,
 * so a failed check returns messages and no scene. Assembly puts the generated objects first and
 * the frame's objects last. The text formatter is separate from this path and works on a finished
 * scene, breaking lines by width.
 */
#include "levelgen/scene_builder.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "levelgen/arena_art.hpp"
#include "levelgen/level_random.hpp"
#include "levelgen/scene_art.hpp"

namespace levelgen {

namespace {

Json camera(const LevelDescription& level, const Terrain& terrain) {
  const double ground = terrain.heightAt(level.start);
  // The first and last surface points are taken as the left and right ends, so the surface must be
  // non-empty and run from left to right.
  const double left = terrain.surface.front().x, right = terrain.surface.back().x;
  // The bounds stop the camera 12 short of either end of the terrain. With a half height of 5.5, a
  // 16:9 view reaches about 9.8 to each side and does not show the end. Vertically, terrain from 0
  // to 30 gives -4 to 70, while low terrain keeps at least 60 of room above for jumps.
  return Obj("Main Camera")
      .at(level.start + 2, ground + 2.5, -10)
      .component(component(
          "Camera", {{"orthographicSize", 5.5}, {"skyTop", level.theme.skyTop}, {"skyBottom", level.theme.skyBottom}}))
      .component(component("CameraFollow", {{"damping", xy(0.12, 0.3)},
                                            {"lookAheadTime", 0.35},
                                            {"maxLookAhead", xy(4, 1)},
                                            {"offset", xy(3, 1.4)},
                                            {"useBounds", true},
                                            {"boundsMin", xy(left + 12, std::min(-4.0, terrain.minY() - 4))},
                                            {"boundsMax", xy(right - 12, std::max(60.0, terrain.maxY() + 40))}}));
}

// Three hill silhouettes, far to near; the level's seed shifts their pattern.
Json background(const LevelDescription& level, const Terrain& terrain) {
  struct Layer {
    double parallax, baseline, amplitude, wavelength, seed, drift;
  };
  // In the order of the struct's fields. The nearer the layer, the larger its parallax and the
  // lower its baseline, so near hills move faster and leave the far ones visible above them.
  static const Layer layers[3] = {
      {0.08, -0.5, 1.8, 24, 0, 1.3}, {0.18, -1.9, 1.4, 15, 3.7, 2.9}, {0.32, -3.2, 1.0, 10, 8.1, 4.1}};
  Json list = Json::array();
  for (int i = 0; i < 3; ++i) {
    const Layer& l = layers[i];
    // The layers drift by different amounts, so another seed also changes how they lie against
    // each other. Seed 1 leaves the table's values; seed 3 gives 2.6, 9.5 and 16.3. The remainder
    // keeps the number below 100.
    const double seed = std::fmod(l.seed + static_cast<double>(level.seed - 1) * l.drift, 100.0);
    Json layer = Json::object();
    layer["color"] = level.theme.hills[i];
    layer["parallax"] = l.parallax;
    layer["baseline"] = l.baseline;
    layer["amplitude"] = l.amplitude;
    layer["wavelength"] = l.wavelength;
    layer["seed"] = r3(seed);
    list.push_back(layer);
  }
  // The hills sink as the camera climbs and rise as it goes down. Anchored at the spawn point, but
  // never far above the lowest stretch of road: down there they would rise over the whole sky.
  double low = terrain.heightAt(0);
  // Looks at the drivable part alone. The floors of pits and the ground beyond the road's ends
  // would otherwise pull the hills down. With the spawn point at 20 and the lowest road at 5, the
  // anchor is 11; on a nearly flat level it is the spawn height itself.
  for (const Point& p : terrain.surface)
    if (p.x >= 0 && p.x <= terrain.roadEnd && terrain.pitAt(p.x) < 0) low = std::min(low, p.y);
  return Obj("Background")
      .at(0, std::min(terrain.heightAt(0), low + 6))
      .component(component("ParallaxHills", {{"layers", list}, {"sortingOrder", -100}}));
}

Json ground(const LevelDescription& level, const Terrain& terrain) {
  // Box2D chains are solid on one side only: laid right to left, that side faces up.
  std::vector<Point> chain(terrain.surface.rbegin(), terrain.surface.rend());
  // The collider gets the reversed points and the drawing the original ones, from the same
  // surface, so what is seen is what is driven on. The earth is filled to 40 below the lowest
  // point rounded down: -2.3 gives -43.
  return Obj("Ground")
      .tag("ground")
      .component(component("EdgeCollider2D", {{"points", points(chain)}, {"solidSide", "up"}, {"friction", 0.9}}))
      .component(component("ShapeRenderer", {{"kind", "terrain"},
                                             {"points", points(terrain.surface)},
                                             {"bottom", r3(std::floor(terrain.minY()) - 40)},
                                             {"grassThickness", 0.4},
                                             {"grassColor", level.theme.grass},
                                             {"fillColor", level.theme.earth},
                                             {"sortingOrder", 0}}));
}

Json decorations(const LevelDescription& level, const Terrain& terrain) {
  const LevelRandom base(level.seed);
  // Counted for each type across the whole level, so two entries that both plant trees do not
  // produce the same name twice.
  std::map<std::string, int> counts;
  Json children = Json::array();
  for (std::size_t i = 0; i < level.decorations.size(); ++i) {
    const Decoration& d = level.decorations[i];
    // `base` is const, so a fork depends on the seed and the index alone. Changing one entry
    // leaves the random draws of the others as they were, but inserting one gives those after it
    // new indices and with them new draws.
    LevelRandom rnd = base.fork(5000 + i);
    std::vector<double> spots;
    if (d.at) {
      spots.push_back(*d.at);
    } else {
      // A negative `to` stands for the end of the road.
      const double to = d.to < 0 ? terrain.roadEnd : d.to;
      // Each spot is moved by up to 0.3 of the spacing. With `every` at 10 neighbours stay at
      // least 4 apart, and the last may land up to 3 beyond `to`. The loop relies on a positive
      // `every`.
      for (double x = d.from; x <= to; x += d.every) spots.push_back(x + d.every * rnd.range(-0.3, 0.3));
    }
    for (double x : spots) {
      // Scenery does not float over a pit.
      if (d.type != DecorationType::Cloud && terrain.pitAt(x, 1.5) >= 0) continue;
      const std::string type = decorationName(d.type);
      const std::string name = type + std::to_string(counts[type]++);
      // Clouds float above the road around them, not above the floor of a pit.
      const double y = d.type == DecorationType::Cloud ? terrain.highestBetween(x - 10, x + 10) : terrain.heightAt(x);
      children.push_back(decorationObject(d.type, name, x, y, d.scale, rnd));
    }
  }
  return Obj("Decorations").children(children);
}

std::string formatValue(const Json& v, int indent, int width);

std::string inlineText(const Json& v) {
  // One line, with a space after commas and colons, as people write it.
  if (v.is_object()) {
    std::string s = "{";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      // Dumping the key as a JSON value adds its quotes and escapes. The last argument leaves
      // letters outside ASCII as they are.
      s += (first ? "" : ", ") + Json(it.key()).dump(-1, ' ', false) + ": " + inlineText(it.value());
      first = false;
    }
    return s + "}";
  }
  if (v.is_array()) {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + inlineText(v[i]);
    return s + "]";
  }
  return v.dump(-1, ' ', false);
}

// True for a plain value, a list of plain values, and a list of such lists, for example [[0, 1],
// [2, 3]]. An object anywhere, or a third level of lists, makes it false.
bool scalarOrFlatList(const Json& v) {
  if (v.is_object()) return false;
  if (!v.is_array()) return true;
  for (const Json& x : v) {
    if (x.is_object()) return false;
    if (x.is_array())
      for (const Json& y : x)
        if (y.is_object() || y.is_array()) return false;
  }
  return true;
}

// Chooses one line or several for each value and calls itself one step deeper for the parts. The
// width test counts the indentation and the value, not the key or comma around it.
std::string formatValue(const Json& v, int indent, int width) {
  const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
  const std::string line = inlineText(v);
  if (v.is_object()) {
    bool simple = true;
    for (auto it = v.begin(); it != v.end(); ++it) simple = simple && scalarOrFlatList(it.value());
    // An object goes on one line only if it is short enough and holds nothing nested deeper than a
    // list of points; otherwise each key gets its own line.
    if (simple && static_cast<int>(line.size() + pad.size()) <= width) return line;
    std::string s = "{\n";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      s += (first ? "" : ",\n") + pad + "  " + Json(it.key()).dump(-1, ' ', false) + ": " +
           formatValue(it.value(), indent + 1, width);
      first = false;
    }
    return s + "\n" + pad + "}";
  }
  if (v.is_array()) {
    if (scalarOrFlatList(v)) {
      bool allLists = !v.empty();
      for (const Json& x : v) allLists = allLists && x.is_array();
      // Only lists made of lists are wrapped. A list with plain values in it stays on one line
      // whatever its length, and so does an empty one.
      if (static_cast<int>(line.size() + pad.size()) <= width || !allLists) return line;
      // Long lists of points: as many to a line as fit.
      std::vector<std::string> rows;
      std::string current;
      for (const Json& x : v) {
        const std::string item = inlineText(x);
        // The first 2 is the deeper indentation of the rows, the second the ", " between items. At
        // width 118 and a pad of 4, a row takes items up to 110 characters. An item too long for
        // that still gets a row, since an empty row is never pushed.
        if (!current.empty() && static_cast<int>(pad.size() + 2 + current.size() + item.size() + 2) > width) {
          rows.push_back(current);
          current.clear();
        }
        current = current.empty() ? item : current + ", " + item;
      }
      rows.push_back(current);
      std::string s = "[\n";
      for (std::size_t i = 0; i < rows.size(); ++i) s += pad + "  " + rows[i] + (i + 1 < rows.size() ? ",\n" : "\n");
      return s + pad + "]";
    }
    bool shortItems = true;
    // One item of 40 characters or more is enough to put the items on separate lines, even if the
    // whole list would fit.
    for (const Json& x : v) shortItems = shortItems && (!x.is_structured() || inlineText(x).size() < 40);
    if (static_cast<int>(line.size() + pad.size()) <= width && shortItems) return line;
    std::string s = "[\n";
    for (std::size_t i = 0; i < v.size(); ++i)
      s += pad + "  " + formatValue(v[i], indent + 1, width) + (i + 1 < v.size() ? ",\n" : "\n");
    return s + pad + "]";
  }
  return line;
}

}  // namespace

// The frame of a bonus race: the killer frame with the controller told so, and every button that
// would replay the map or lead to the next one drawing a new race instead.
void makeBonusFrame(Json& node, bool& controllerSeen) {
  // Walks the whole tree and edits it in place. The new key is added before the loop over the
  // members begins, so the object does not grow while it is being iterated. `controllerSeen` is
  // only ever set, so one find at any depth is remembered.
  if (node.is_object()) {
    // The controller itself, not a button's handler that names its type.
    if (node.value("type", "") == "GameControlerKiller" && !node.contains("method")) {
      node["isBonusGame"] = true;
      controllerSeen = true;
    }
    if (node.value("method", "") == "btnTryGame" || node.value("method", "") == "btnNextGame")
      node["method"] = "btnRefrestGame";
    for (auto& [key, value] : node.items()) makeBonusFrame(value, controllerSeen);
  } else if (node.is_array()) {
    for (Json& v : node) makeBonusFrame(v, controllerSeen);
  }
}

engine::Result<Json> loadFrame(const std::filesystem::path& contentDir, LevelMode mode) {
  // Survival levels use the other overload with its own file; killer maps and bonus races share
  // the one read below.
  if (mode == LevelMode::Survival) return loadFrame(contentDir);
  const std::filesystem::path file = contentDir / "levels" / "arenaframe.json";
  std::ifstream in(file);
  if (!in) return engine::fail(file.string() + ": cannot be read (the objects every killer map and race shares)");
  Json frame;
  try {
    frame = Json::parse(in);
  } catch (const Json::parse_error& e) {
    return engine::fail(file.string() + ": not valid JSON: " + e.what());
  }
  // The order of the tests matters: the text may be valid JSON and still be a list or a number,
  // and "objects" is looked up only once it is known to exist.
  if (!frame.is_object() || !frame.contains("objects") || !frame["objects"].is_array())
    return engine::fail(file.string() + ": must be {\"objects\": [...]}");
  if (mode == LevelMode::Bonus) {
    bool controllerSeen = false;
    makeBonusFrame(frame, controllerSeen);
    // Without a controller no object would have been marked, and the race would run as an ordinary
    // killer map; failing here makes that visible.
    if (!controllerSeen) return engine::fail(file.string() + ": has no GameControlerKiller to make a bonus race of");
  }
  return frame;
}

engine::Result<Json> loadFrame(const std::filesystem::path& contentDir) {
  const std::filesystem::path file = contentDir / "levels" / "frame.json";
  std::ifstream in(file);
  if (!in) return engine::fail(file.string() + ": cannot be read (the objects every level scene shares)");
  Json frame;
  try {
    frame = Json::parse(in);
  } catch (const Json::exception& e) {
    return engine::fail(file.string() + ": not valid JSON: " + e.what());
  }
  if (!frame.is_object() || !frame.contains("objects") || !frame["objects"].is_array())
    return engine::fail(file.string() + ": must be {\"objects\": [...]}");
  return frame;
}

// The order of the pushes is the order of objects in the file, so moving one changes the text of
// all generated scenes. `frame` must have an "objects" list, which `loadFrame` checks.
Json buildScene(const LevelDescription& level, const Terrain& terrain, const Json& frame) {
  Json objects = Json::array();
  objects.push_back(camera(level, terrain));
  objects.push_back(background(level, terrain));
  if (!level.decorations.empty()) objects.push_back(decorations(level, terrain));
  objects.push_back(ground(level, terrain));
  if (!terrain.bridges.empty()) {
    // The hinge paths made in `bridgeObject` begin with this name.
    Obj bridges("Bridges");
    for (std::size_t k = 0; k < terrain.bridges.size(); ++k) bridges.child(bridgeObject(terrain.bridges[k], k));
    objects.push_back(bridges);
  }
  // Unlike the decorations and bridges, this holder is written even when the level has no
  // obstacles.
  Obj obstacles("Obstacles");
  obstacles.keepEmptyChildren();
  // `k` is the position in the description, so the object stone3 comes from obstacles[3], the same
  // number that the error messages use.
  for (std::size_t k = 0; k < level.obstacles.size(); ++k)
    for (const Json& o : obstacleObjects(level.obstacles[k], k, terrain)) obstacles.child(o);
  objects.push_back(obstacles);
  if (levelModeOf(level.name) != LevelMode::Survival) {
    Obj holes("Holes");
    // Counts the deadly pits only, so their numbers have no gaps; when there are none, the holder
    // is left out.
    std::size_t k = 0;
    for (const Pit& pit : terrain.pits)
      if (pit.deadly) holes.child(holeObject(pit, k++));
    if (k) objects.push_back(holes);
    for (const Json& holder : arenaObjects(level.arena, terrain)) objects.push_back(holder);
  }
  objects.push_back(flagObject(level.flag, terrain.heightAt(level.flag)));
  // Slightly above the road, so that what appears there does not start inside it.
  objects.push_back(Obj("SpawnPoint").at(level.start, terrain.heightAt(level.start) + 0.1));
  for (const Json& o : frame["objects"]) objects.push_back(o);
  Json scene = Json::object();
  scene["objects"] = objects;
  return scene;
}

std::string formatScene(const Json& scene) {
  return formatValue(scene, 0, 118) + "\n";
}

std::vector<std::string> sceneDifferences(const Json& generated, const nlohmann::json& committed, std::size_t most) {
  // Going through text gives the scene the same type as `committed`, with numbers in the form a
  // parsed file has, so that differences of representation do not show up as changes.
  const nlohmann::json expected = nlohmann::json::parse(generated.dump());
  // The patch leads from the saved scene to the generated one. "add" therefore means that the
  // saved scene lacks something, and "remove" that it has something extra.
  const nlohmann::json patch = nlohmann::json::diff(committed, expected);
  std::vector<std::string> out;
  for (const auto& op : patch) {
    // The closing line comes on top of the limit: with `most` at 5 and 12 changes the list has
    // five entries and "... and 7 more".
    if (out.size() == most) {
      out.push_back("... and " + std::to_string(patch.size() - most) + " more");
      break;
    }
    const std::string path = op.value("path", "");
    const std::string kind = op.value("op", "");
    if (kind == "replace")
      out.push_back(path + ": the scene has " + committed.at(nlohmann::json::json_pointer(path)).dump() +
                    ", the description gives " + op["value"].dump());
    else if (kind == "add")
      out.push_back(path + ": missing from the scene (the description gives " + op["value"].dump().substr(0, 80) + ")");
    else if (kind == "remove")
      out.push_back(path + ": in the scene, but not in what the description gives");
    else
      out.push_back(path + ": " + kind);
  }
  return out;
}

namespace {

// Arena things that must stand on the road (coins may float anywhere), and death holes, which only
// the arena vehicle knows to die in. Each problem ends with a newline.
std::string arenaProblems(const LevelDescription& level, const Terrain& terrain, const std::string& where) {
  std::string problems;
  // Survival levels are checked for holes alone; their arena items are not looked at, as
  // `buildScene` does not place them either.
  if (levelModeOf(level.name) == LevelMode::Survival) {
    for (std::size_t i = 0; i < level.features.size(); ++i)
      if (level.features[i].type == FeatureType::Hole)
        problems += where + ": features[" + std::to_string(i) +
                    "] (hole): death holes belong to killer maps and bonus races; use a gap\n";
    return problems;
  }
  for (std::size_t i = 0; i < level.arena.size(); ++i) {
    const ArenaItem& a = level.arena[i];
    if (a.type == ArenaItemType::Coins) continue;
    // One item can cover several spots. The first one over a pit is reported and the rest skipped,
    // so an item gives at most one message; the next item is still checked.
    for (const Point& p : arenaItemSpots(a, terrain))
      if (int pit = terrain.pitAt(p.x, 0.6); pit >= 0) {
        problems += where + ": arena[" + std::to_string(i) + "] (" + arenaItemName(a.type) + ") stands at " +
                    formatNumber(p.x) + ", over the pit of features[" +
                    std::to_string(terrain.pits[static_cast<std::size_t>(pit)].feature) + "]\n";
        break;
      }
  }
  return problems;
}

}  // namespace

engine::Result<GeneratedLevel> generateLevel(const std::filesystem::path& contentDir, const std::string& name) {
  auto level = loadLevel(contentDir / "levels" / (name + ".json"));
  if (!level) return engine::fail(level.error());
  auto frame = loadFrame(contentDir, levelModeOf(name));
  if (!frame) return engine::fail(frame.error());
  // The path is passed on only to open the error messages; the file is not read again.
  return generateFromDescription(std::move(level).value(), *frame, (contentDir / "levels" / (name + ".json")).string());
}

engine::Result<GeneratedLevel> generateFromDescription(LevelDescription description, const Json& frame,
                                                       const std::string& where) {
  GeneratedLevel out;
  out.description = std::move(description);
  // Must come before the checks, which need the pits, and uses `out.description`, since the
  // parameter has been moved from.
  out.terrain = buildTerrain(out.description);
  // Things that must stand on the road: a flag or an obstacle over a pit is a mistake of the file.
  std::string problems;
  // Gives the index of the pit, or a negative number for none. That index is into `terrain.pits`;
  // the messages translate it to the feature's index in the file through `feature`.
  auto overPit = [&](double x, double margin) { return out.terrain.pitAt(x, margin); };
  if (int p = overPit(out.description.flag, 1); p >= 0)
    problems += where + ": \"flag\" (" + formatNumber(out.description.flag) + ") stands over the pit of features[" +
                std::to_string(out.terrain.pits[p].feature) + "]\n";
  if (int p = overPit(out.description.start, 2); p >= 0)
    problems += where + ": \"start\" (" + formatNumber(out.description.start) + ") is over the pit of features[" +
                std::to_string(out.terrain.pits[p].feature) + "]\n";
  for (std::size_t i = 0; i < out.description.obstacles.size(); ++i) {
    // Houses and containers may stand in a pit, on its floor: their roofs carry the road over it.
    const ObstacleType type = out.description.obstacles[i].type;
    if (type == ObstacleType::House || type == ObstacleType::Container) continue;
    if (int p = overPit(out.description.obstacles[i].at, 0.5); p >= 0)
      problems += where + ": obstacles[" + std::to_string(i) + "] (" + obstacleName(out.description.obstacles[i].type) +
                  ") stands over the pit of features[" + std::to_string(out.terrain.pits[p].feature) + "]\n";
  }
  problems += arenaProblems(out.description, out.terrain, where);
  // All checks have run by now, so one attempt reports every problem found, each on its own line.
  // `pop_back` removes the last newline, which is there because each message ends with one.
  if (!problems.empty()) {
    problems.pop_back();
    return engine::fail(problems);
  }
  out.scene = buildScene(out.description, out.terrain, frame);
  return out;
}

}  // namespace levelgen
