#include "app/demo.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "match/game_controler.hpp"
#include "menus/shop_free_controler.hpp"
#include "tools/autopilot/level_run.hpp"

namespace stickdrive {

namespace {

constexpr int kBarWidth = 40;

std::string bar(double progress) {
  const int filled = static_cast<int>(std::lround(progress * kBarWidth));
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "]";
}

std::string progressLine(const autopilot::LevelRun& run, double seconds) {
  const auto& r = run.result();
  // At the touch the vehicle's front is at the flag, its middle a little short of it.
  const bool there = r.outcome == autopilot::Outcome::Finished;
  const double progress = there ? 1.0 : run.progress();
  const double along = there ? r.flagX - r.startX : std::max(0.0, run.vehicleX() - r.startX);
  char buf[160];
  std::snprintf(buf, sizeof buf, "  %s %3d%%  %5.0f of %.0f m  %5.1f s", bar(progress).c_str(),
                static_cast<int>(progress * 100), along, r.flagX - r.startX, seconds);
  return buf;
}

// What the level's author says it is about (levels/lvN.json "title"), if anything.
std::string titleOf(engine::Runtime& runtime, const std::string& level) {
  std::ifstream in(runtime.content().root() / "levels" / (level + ".json"));
  if (!in) return {};
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  return doc.is_object() && doc.contains("title") && doc["title"].is_string() ? doc["title"].get<std::string>() : "";
}

std::vector<int> garageVehicles(engine::Runtime& runtime) {
  std::vector<int> out;
  for (int n = 0; n < 100; ++n)
    if (runtime.content().templateExists("Player/player" + std::to_string(n))) out.push_back(n);
  return out;
}

// A button of the level's controller, then the frames until the level it asked for is loaded.
bool press(engine::Runtime& runtime, void (GameControler::*button)()) {
  engine::Engine& engine = runtime.engine();
  GameControler* controller = engine.findFirst<GameControler>();
  if (!controller) return false;
  const auto loads = engine.sceneLoadCount();
  (controller->*button)();
  for (int i = 0; i < 5 && engine.sceneLoadCount() == loads; ++i) runtime.frame(1.0 / 60);
  return engine.sceneLoadCount() != loads;
}

}  // namespace

int runDemo(engine::Runtime& runtime, int levels, std::ostream& out) {
  engine::Engine& engine = runtime.engine();
  const std::vector<int> vehicles = garageVehicles(runtime);
  if (vehicles.empty()) {
    out << "demo: there is no garage vehicle (Player/player0 ...) to drive\n";
    return 0;
  }
  const bool live = ::isatty(STDOUT_FILENO) == 1;
  out << "stickdrive demo: the autopilot drives " << levels << " random survival level" << (levels == 1 ? "" : "s")
      << "\n";
  int finished = 0;
  autopilot::Outcome previous = autopilot::Outcome::Running;
  for (int i = 1; i <= levels; ++i) {
    const int vehicle = vehicles[static_cast<std::size_t>(engine.random().range(0, static_cast<int>(vehicles.size())))];
    autopilot::LevelRun run(runtime);
    engine::Result<void> begun;
    if (i == 1) {
      begun = run.begin("lv" + std::to_string(engine.random().range(1, GameControler::kLevelCount + 1)), vehicle);
    } else {
      // As a player goes on: next after a win, retry after anything else; both draw a new level.
      ShopFreeControler::sendIdPlayer = vehicle;
      if (!press(runtime,
                 previous == autopilot::Outcome::Finished ? &GameControler::btnNextGame : &GameControler::btnTryGame)) {
        out << "demo: the level did not lead to another one; stopping\n";
        break;
      }
      begun = run.begin("", vehicle);
    }
    if (!begun) {
      out << "demo: " << begun.error() << "\n";
      break;
    }
    const std::string title = titleOf(runtime, run.result().level);
    out << "level " << i << " of " << levels << ": " << run.result().level
        << (title.empty() ? "" : " \"" + title + "\"") << " with vehicle " << vehicle << " ("
        << ShopFreeControler::VehicleName(vehicle) << ")\n";
    int quarter = 0, frame = 0;
    while (run.frame()) {
      const double seconds = ++frame / 60.0;
      if (live) {
        if (frame % 6 == 0) out << "\r" << progressLine(run, seconds) << std::flush;
      } else if (run.progress() >= (quarter + 1) * 0.25 && quarter < 3) {
        while (quarter < 3 && run.progress() >= (quarter + 1) * 0.25) ++quarter;
        out << progressLine(run, seconds) << "\n";
      }
    }
    out << (live ? "\r" : "") << progressLine(run, run.result().time) << "\n";
    out << "  " << run.result().summary() << "\n";
    previous = run.result().outcome;
    if (previous == autopilot::Outcome::Finished) ++finished;
    // The result panel comes up a second after the finish or the crash.
    for (int k = 0; k < 80; ++k) runtime.frame(1.0 / 60);
  }
  autopilot::AutopilotSystem::of(engine).setEnabled(engine, false);
  out << "demo: " << finished << " of " << levels << " level" << (levels == 1 ? "" : "s") << " finished\n";
  return finished;
}

}  // namespace stickdrive
