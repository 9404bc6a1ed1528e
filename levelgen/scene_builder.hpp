#pragma once
// Turns a level description into the level's scene: the parts that change from level to level
// (camera and sky, hills, scenery, ground, bridges, obstacles, flag, spawn point), followed by the
// parts every survival level shares (the sound bank, the match controller, the start-up component,
// the event system and the HUD with its own panels), which come from content/levels/frame.json.
#include <filesystem>
#include <string>
#include <vector>

#include "levelgen/level_description.hpp"
#include "levelgen/scene_json.hpp"
#include "levelgen/terrain.hpp"
#include "platform/core/result.hpp"

namespace levelgen {

// The shared objects of every level scene: {"objects": [...]}. Survival levels share
// levels/frame.json; killer maps and bonus races levels/arenaframe.json, which a bonus race gets with
// its match controller's `isBonusRace` set and its retry buttons drawing a new race.
engine::Result<Json> loadFrame(const std::filesystem::path& contentDir);
engine::Result<Json> loadFrame(const std::filesystem::path& contentDir, LevelMode mode);

Json buildScene(const LevelDescription& level, const Terrain& terrain, const Json& frame);

// The scene text as the generator writes it: short arrays on one line, long point lists wrapped.
std::string formatScene(const Json& scene);

// What a committed scene file has that the description would not give it (empty: they agree).
// Each difference names its place in the scene ("/objects/2/components/0/points/17").
std::vector<std::string> sceneDifferences(const Json& generated, const nlohmann::json& committed, std::size_t most = 8);

// The whole job for one level of a content folder: read levels/NAME.json and the frame, build the
// scene. `where` in errors is the description's path.
struct GeneratedLevel {
  LevelDescription description;
  Terrain terrain;
  Json scene;
};
engine::Result<GeneratedLevel> generateLevel(const std::filesystem::path& contentDir, const std::string& name);
// The same for a description already read (a level made in the game) and its mode's frame: the checks
// that need the road laid out, then the scene. `where` begins every message.
engine::Result<GeneratedLevel> generateFromDescription(LevelDescription description, const Json& frame,
                                                       const std::string& where);

}  // namespace levelgen
