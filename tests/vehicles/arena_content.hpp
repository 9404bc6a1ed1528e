#pragma once
// Killer and bonus runs for the game's tests: a small arena scene (the level frame's sound bank, HUD
// and panels, a killer match controller, flat ground, a flag far ahead) with whatever a test places
// in it, on the real content; stand-ins for the scenes the match's buttons leave for when the game
// does not have them yet; and small readers of a running arena.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/game_mode.hpp"
#include "foundation/process_statics.hpp"
#include "match/arena_match.hpp"
#include "match/panel_set.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "targets/stickman.hpp"
#include "tests/vehicles/survival_content.hpp"
#include "vehicles/arena_vehicle.hpp"

namespace arenatest {

using nlohmann::json;
namespace fs = std::filesystem;

// A piece placed in the arena: a template at a position, or an object described in full.
inline json piece(const std::string& templatePath, float x, float y, const std::string& name = "") {
  json o = {{"template", templatePath}, {"position", {x, y}}};
  if (!name.empty()) o["name"] = name;
  return o;
}

// An object with a trigger box and a tag (a death hole, a bulk, a stone ...).
inline json tagged(const std::string& name, const std::string& tag, float x, float y, float w = 1, float h = 1,
                   bool trigger = true) {
  return {{"name", name},
          {"tag", tag},
          {"position", {x, y}},
          {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", trigger}, {"size", {w, h}}}}}};
}

struct ArenaOptions {
  bool bonus = false;
  float flagX = 300;
  std::vector<json> pieces;
};

// The arena scene: the killer levels' own frame (sound bank, match controller, start-up, event system,
// HUD and panels), a camera that follows, ground from x = -60 to 400 at height 0, the spawn point at
// the origin, a flag, and the test's pieces.
inline std::string arenaScene(const ArenaOptions& options) {
  std::ifstream in(fs::path(STICKDRIVE_CONTENT_DIR) / "levels" / "arenaframe.json");
  json frame = json::parse(in);
  json objects = json::array();
  objects.push_back({{"name", "Main Camera"},
                     {"position", {0, 2.5, -10}},
                     {"components",
                      {{{"type", "Camera"}, {"orthographicSize", 6}, {"skyTop", "#4fb3f6"}, {"skyBottom", "#e3f6ff"}},
                       {{"type", "CameraFollow"}, {"damping", {0.12, 0.3}}, {"offset", {3.0, 1.6}}}}}});
  objects.push_back({{"name", "Ground"},
                     {"tag", "ground"},
                     {"components",
                      {{{"type", "EdgeCollider2D"}, {"points", {{400, 0}, {-60, 0}}}, {"friction", 0.8}},
                       {{"type", "ShapeRenderer"},
                        {"kind", "terrain"},
                        {"points", {{-60, 0}, {400, 0}}},
                        {"bottom", -20},
                        {"grassThickness", 0.25},
                        {"fillColor", "#8d6e4a"}}}}});
  objects.push_back({{"name", "SpawnPoint"}, {"position", {0, 0.1}}});
  objects.push_back({{"name", "Flag"},
                     {"tag", "flag"},
                     {"position", {options.flagX, 0}},
                     {"components", {{{"type", "BoxCollider2D"}, {"isTrigger", true}, {"size", {0.5, 8}}}}}});
  for (json& o : frame["objects"]) {
    if (o["name"] == "GameControlerKiller")
      for (json& c : o["components"])
        if (c["type"] == "GameControlerKiller") c["isBonusGame"] = options.bonus;
    objects.push_back(o);
  }
  for (const json& p : options.pieces) objects.push_back(p);
  return json{{"objects", objects}}.dump(1);
}

// The real content, an arena scene under `name`, and stand-ins (copies of the arena) for the scenes
// the match's buttons go to that the game does not have yet.
class ArenaContent : public survivaltest::SurvivalContent {
 public:
  explicit ArenaContent(const ArenaOptions& options = {}, const std::string& name = "arena") {
    scene(name, arenaScene(options));
    const std::string standIn = arenaScene({});
    auto ensure = [&](const std::string& sceneName) {
      if (!fs::exists(root() / "scenes" / (sceneName + ".json"))) scene(sceneName, standIn);
    };
    for (int n = 1; n <= ArenaMatch::kRaceCount; ++n) ensure("race" + std::to_string(n));
    for (int n = 1; n <= 12; ++n) ensure("map" + std::to_string(n));
    ensure("levelselect");
  }
};

// A fresh game on this content in `mode`, driving the shop's vehicle `vehicle` in the scene `name`.
inline std::unique_ptr<GameHarness> startArena(const ArenaContent& content, GameMode mode, int vehicle = 0,
                                               const std::string& name = "arena") {
  auto h = survivaltest::gameOn(content);
  ProcessStatics::arenaVehicle = vehicle;
  ProcessStatics::driverDied = false;
  ProcessStatics::stickmanHits = 0;
  ProcessStatics::stickmanKills = 0;
  h->run("load " + name + "\nframes 2");
  if (PanelSet* panels = PanelSet::findOrCreate()) panels->setGameMode(mode);
  return h;
}

inline ArenaVehicle* arenaVehicle(GameHarness& h) {
  return h.engine().findFirst<ArenaVehicle>();
}

inline std::string vehiclePath(int vehicle) {
  return "playervip" + std::to_string(vehicle);
}

inline int prefInt(GameHarness& h, const std::string& key) {
  return h.value("print pref-int " + key).get<int>();
}
inline std::string text(GameHarness& h, const std::string& path) {
  return h.value("print text " + path).get<std::string>();
}
inline int count(const std::vector<std::string>& list, const std::string& item) {
  return static_cast<int>(std::count(list.begin(), list.end(), item));
}

}  // namespace arenatest
