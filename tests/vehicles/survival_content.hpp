#pragma once
// Survival runs for the game's tests: a content folder that is the real one plus what a test adds
// (extra scenes, and stand-ins for the survival levels not made yet), and small readers of a running
// survival level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "match/survival_match.hpp"
#include "menus/garage.hpp"
#include "platform/core/engine.hpp"
#include "targets/driver_head.hpp"
#include "tests/support/content_folder.hpp"
#include "tests/support/game_harness.hpp"
#include "vehicles/survival_vehicle.hpp"

namespace survivaltest {

namespace fs = std::filesystem;

// The real content (templates, sounds and every scene) seen through a temporary folder, so a test can
// add scenes of its own without touching the game's.
class SurvivalContent {
 public:
  SurvivalContent() {
    folder_.linkFromGame("resources");
    folder_.linkFromGame("sounds");
    for (auto& entry : fs::directory_iterator(ContentFolder::gameContent() / "scenes"))
      folder_.linkFromGame(fs::path("scenes") / entry.path().filename());
  }

  // Every survival level lv1..lv30 that does not exist yet becomes a copy of lv1.
  SurvivalContent& withAllLevels() {
    for (int n = 2; n <= SurvivalMatch::kLevelCount; ++n) {
      const fs::path level = root() / "scenes" / ("lv" + std::to_string(n) + ".json");
      if (!fs::exists(level)) fs::create_symlink(ContentFolder::gameContent() / "scenes" / "lv1.json", level);
    }
    return *this;
  }
  SurvivalContent& scene(const std::string& name, const std::string& json) {
    fs::remove(root() / "scenes" / (name + ".json"));  // a link to the game's scene: never write through it
    folder_.scene(name, json);
    return *this;
  }
  const fs::path& root() const { return folder_.root(); }

 private:
  ContentFolder folder_{"survival"};
};

inline std::unique_ptr<GameHarness> gameOn(const SurvivalContent& content, std::uint64_t seed = 1) {
  GameHarness::Settings s;
  s.contentDir = content.root();
  s.seed = seed;
  return std::make_unique<GameHarness>(s);
}

// Loads a survival level with the garage's vehicle number `vehicle`.
// Each harness is a fresh game, so the process-wide flags a run may leave set start over.
inline void startLevel(GameHarness& h, int vehicle = 0, const std::string& level = "lv1") {
  ProcessStatics::survivalVehicle = vehicle;
  ProcessStatics::driverDied = false;
  // The load takes effect at the end of its frame; the level starts in the next.
  h.run("load " + level + "\nframes 1");
}

inline SurvivalVehicle* vehicleIn(GameHarness& h) {
  return h.engine().findFirst<SurvivalVehicle>();
}

inline bool logged(const GameHarness& h, const std::string& part) {
  for (auto& line : h.logLines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// What a drive to the flag came to.
struct Drive {
  bool reachedFlag = false;
  bool died = false;
  double seconds = 0;                     // to the flag's touch, or to the end of the drive
  float topSpeed = 0;                     // metres per second
  float highestNose = 0, lowestNose = 0;  // degrees
};

// Drives the spawned vehicle: the accelerator held, and, when `careful`, let go while the nose is up
// more than 22 degrees and the brake added above 38 (a simple driver that eases off when the vehicle
// tips too far). Stops at the flag's touch, at the driver's death or after `limitSeconds`.
inline Drive driveToFlag(GameHarness& h, bool careful, double limitSeconds) {
  Drive d;
  const int step = 3;
  bool gas = false, brake = false;
  SurvivalVehicle* car = vehicleIn(h);
  if (!car) {
    ADD_FAILURE() << "no vehicle in the level";
    return d;
  }
  engine::GameObject& chassis = car->gameObject();
  engine::Vec2 last = chassis.position().xy();
  for (int frame = 0; frame < limitSeconds * 60; frame += step) {
    float nose = std::fmod(chassis.rotation() + 540.0f, 360.0f) - 180.0f;
    d.highestNose = std::max(d.highestNose, nose);
    d.lowestNose = std::min(d.lowestNose, nose);
    const bool wantGas = !careful || nose <= 22;
    const bool wantBrake = careful && nose > 38;
    if (wantGas != gas) h.run(std::string("key ") + (wantGas ? "down" : "up") + " left");
    if (wantBrake != brake) h.run(std::string("key ") + (wantBrake ? "down" : "up") + " right");
    gas = wantGas;
    brake = wantBrake;
    for (auto& e : h.run("frames " + std::to_string(step))) {
      if (e["event"] == "log" && e["text"] == "游戏胜利" && !d.reachedFlag) {
        d.reachedFlag = true;
        d.seconds = (frame + step) / 60.0;
      }
      if (e["event"] == "host" && e["text"] == "ClickGameFail") d.died = true;
    }
    const engine::Vec2 now = chassis.position().xy();
    d.topSpeed = std::max(d.topSpeed, (now - last).length() * 60.0f / step);
    last = now;
    if (d.reachedFlag || d.died) break;
    d.seconds = (frame + step) / 60.0;
  }
  h.run("key up left\nkey up right");
  return d;
}

}  // namespace survivaltest
