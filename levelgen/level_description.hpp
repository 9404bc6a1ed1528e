#pragma once
// A survival level as its author writes it (content/levels/lvN.json): the road as a list of terrain
// features laid one after another from the spawn point, the things standing on it, the colours and
// where the finish flag stands. The generator turns it into the level's scene.
//
//   {
//     "title": "First ride", "seed": 1, "length": 274,
//     "theme": {"sky": ["#4fb3f6", "#e3f6ff"], "earth": "#8a5a36", "grass": "#5fba34",
//               "hills": ["#bfe0c4", "#93c99c", "#6cae79"]},
//     "features": [{"type": "flat", "length": 14}, {"type": "hills", "length": 80, "height": 1.2,
//                   "wavelength": 16}, {"type": "ramp", "length": 8, "height": 1.5}, ...],
//     "obstacles": [{"type": "stone", "at": 31}, {"type": "box", "at": 126, "stack": 2}, ...],
//     "decorations": [{"type": "tree", "every": 30}, {"type": "sign", "at": 4}],
//     "flag": 252
//   }
//
// The levels players make in the game carry two more fields: "mode" ("survival", "killer" or
// "bonus", which must agree with the level's name) and "start" (where the vehicle starts, default 0).
//
// Distances are metres along the road from x = 0, where the first feature begins; heights are
// metres, up positive.
// Every field's bounds and default are in the readers of level_description.cpp; a file that breaks
// them is refused with every problem listed.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.hpp"

namespace levelgen {

struct Theme {
  std::string skyTop = "#4fb3f6", skyBottom = "#e3f6ff";
  std::string earth = "#8a5a36", grass = "#5fba34";
  std::vector<std::string> hills = {"#bfe0c4", "#93c99c", "#6cae79"};  // far to near
};

enum class FeatureType { Flat, Hills, Climb, Ramp, Gap, Steps, Bridge, Bumps, Hole, Freehand };

// A point of a freehand stretch: x along the road, y up, both from where the stretch begins.
struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// One stretch of road. Which fields a type reads (the others stay at their defaults):
//   flat    length
//   hills   length, height (of a hill), wavelength (of a hill), rise (over the stretch), jitter (0..1)
//   climb   length, height (negative: a descent)
//   ramp    length, height (of the lip), drop (below the lip on the far side; default: height)
//   gap     width, depth (of the pit), step (landing side higher +, lower -)
//   steps   count, rise (of a step; negative: steps down), run (tread of a step)
//   bridge  width (span), depth (of the pit below), planks (count; default one per 1.5 m)
//   bumps   count, height, spacing (from one bump to the next)
//   hole    width, depth, step (as a gap); a death hole of the arena levels: whatever reaches its
//           floor is killed there (a trigger tagged "holedie" across the bottom)
//   freehand points: [[x, y], ...] a stretch of ground drawn by hand, from where it begins (0, 0)
//           through each point in turn; x grows from point to point and no piece is steeper than a
//           climb may be (45 degrees)
struct Feature {
  FeatureType type = FeatureType::Flat;
  double length = 0, height = 0, wavelength = 0, rise = 0, jitter = 0.3;
  double drop = 0, width = 0, depth = 0, step = 0, run = 0, spacing = 0;
  int count = 0, planks = 0;
  std::vector<Point> points;
  // How far along the road it takes (from the fields above).
  double span() const;
};

enum class ObstacleType { Box, Stone, Car, Container, House, Bulk };

// Something standing on the road at `at`, tagged with its type's name (the vehicle's contact sounds
// and the driver's head read the tag).
//   box        stack (crates high), count (stacks side by side), size (of a crate)
//   stone      width, height
//   car        color, facing ("left", the default: its bonnet towards the oncoming vehicle, to drive
//              up and over; "right": its boot, a wall to jump)
//   container  color, length; ramps "in", "out", "both" or "none" (wooden ramps to drive up and off)
//   house      color, width
//   bulk       count (straw bales side by side)
struct Obstacle {
  ObstacleType type = ObstacleType::Box;
  double at = 0;
  int stack = 1, count = 1;
  double size = 0.55, width = 0, height = 0, length = 6;
  std::string color;
  std::string ramps = "both";
  std::string facing = "left";
};

enum class DecorationType { Tree, Pine, Bush, Flowers, Fence, Sign, Lamp, Cactus, Rock, Cloud, Snowman, Crane };

// Scenery without a collider: one at `at`, or one every `every` metres from `from` to `to` (placed
// with some jitter from the level's seed).
struct Decoration {
  DecorationType type = DecorationType::Tree;
  std::optional<double> at;
  double every = 0, from = 0, to = -1;  // to < 0: the end of the level
  double scale = 1;
};

// The things of the killer maps and bonus races, placed along the road from `at` (see
// arena_art.hpp for what each becomes):
//   stickmen  count, spacing: a group of standing stickman enemies
//   gallows   count, spacing: stickmen hanging from gallows
//   bombs     count, spacing: a bomb field
//   coins     count, spacing, height (over the road), kind ("coin" gold, worth 2; "coin1" silver, 1),
//             shape ("line" along the road; "arc" a curve `rise` metres high over the stretch, the
//             line a jump takes)
//   boxes     count, spacing: loose boxes to knock about
enum class ArenaItemType { Stickmen, Gallows, Bombs, Coins, Boxes };

struct ArenaItem {
  ArenaItemType type = ArenaItemType::Stickmen;
  double at = 0;
  int count = 1;
  double spacing = 0;  // 0: the type's own default
  double height = 0.8, rise = 3;
  std::string kind = "coin";
  std::string shape = "line";
  // From the first to the last thing of the item.
  double span() const { return spacing * (count - 1); }
};

// The three kinds of level, told apart by the scene name: "lv7" survival, "map3" killer, "race12"
// bonus race; the levels players make are named the same way after "my" ("mylv2", "mymap1",
// "myrace4"), so that their records, replays and ghosts never meet a shipped level's.
enum class LevelMode { Survival, Killer, Bonus };
LevelMode levelModeOf(const std::string& name);
const char* levelModeName(LevelMode mode);  // "survival", "killer", "bonus"

inline constexpr const char* kOwnLevelPrefix = "my";
struct LevelName {
  LevelMode mode = LevelMode::Survival;
  bool own = false;  // made by the player
  int number = 0;
};
// "lv7", "map3", "race12", "mylv2" ...: the level a scene name names; anything else: none.
std::optional<LevelName> parseLevelName(std::string_view scene);
std::string levelSceneName(const LevelName& level);

struct LevelDescription {
  std::string name;   // "lv7": the scene it makes
  std::string title;  // what the level is about, for people reading the file
  std::uint64_t seed = 1;
  double length = 200;  // from the spawn point to the wall at the far end
  Theme theme;
  std::vector<Feature> features;
  std::vector<Obstacle> obstacles;
  std::vector<Decoration> decorations;
  std::vector<ArenaItem> arena;  // killer maps and bonus races only
  double flag = 0;               // where the finish flag stands (default: 22 m before the far wall)
  double start = 0;              // where the vehicle starts
  bool modeGiven = false;        // the file says its "mode" (the player's own levels do)

  LevelMode mode() const { return levelModeOf(name); }
};

// A new thing of a type with the defaults a file would give it (a feature's required fields at a
// middling value), as the editor places it.
Feature newFeature(FeatureType type);
Obstacle newObstacle(ObstacleType type, double at);
ArenaItem newArenaItem(ArenaItemType type, double at);
Decoration newDecoration(DecorationType type, double at);

// A number as messages show it ("2.5", "1e+03").
std::string formatNumber(double v);

const char* featureName(FeatureType type);
const char* obstacleName(ObstacleType type);  // also its tag
const char* decorationName(DecorationType type);
const char* arenaItemName(ArenaItemType type);

// Reads a description. `where` names the file in messages; every problem found is listed, one a line,
// each with its place in the file ("lv3.json: features[2] (ramp): \"height\" must be ...").
engine::Result<LevelDescription> parseLevel(const nlohmann::json& doc, const std::string& name,
                                            const std::string& where);
engine::Result<LevelDescription> loadLevel(const std::filesystem::path& file);

// The level descriptions of a content folder (levels/lv*.json), by level number.
std::vector<std::filesystem::path> levelFiles(const std::filesystem::path& contentDir);
// The same for any kind of level: "lv", "map" or "race" followed by a number.
std::vector<std::filesystem::path> levelFiles(const std::filesystem::path& contentDir, const std::string& prefix);
// Every description of the folder: survival levels, then killer maps, then bonus races.
std::vector<std::filesystem::path> allLevelFiles(const std::filesystem::path& contentDir);

}  // namespace levelgen
