#include "app/demo.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/process_statics.hpp"
#include "game/autopilot/level_run.hpp"
#include "match/panel_set.hpp"
#include "match/survival_match.hpp"
#include "menus/garage.hpp"
#include "platform/content/component_registry.hpp"

namespace stickdrive {

namespace {

constexpr int kBarWidth = 40;
constexpr int kKillerMaps = 12;
constexpr int kBonusRaces = 18;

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

// The name the shop shows for arena vehicle n: the text on its display model's name plate
// (resources/Playerviplock/playerviplockN.json, the object "txtName"); its template name when none.
std::string shopNameOf(engine::Runtime& runtime, int n) {
  using nlohmann::json;
  const auto field = [](const json& object, const char* key, json::value_t type) -> const json* {
    const auto it = object.find(key);
    return it != object.end() && it->type() == type ? &*it : nullptr;
  };
  std::ifstream in(runtime.content().root() / "resources" / "Playerviplock" /
                   ("playerviplock" + std::to_string(n) + ".json"));
  std::vector<json> objects;
  if (in) objects.push_back(json::parse(in, nullptr, false));
  while (!objects.empty()) {
    json object = std::move(objects.back());
    objects.pop_back();
    if (!object.is_object()) continue;
    const json* name = field(object, "name", json::value_t::string);
    const json* components = field(object, "components", json::value_t::array);
    if (name && *name == "txtName" && components)
      for (const json& c : *components)
        if (c.is_object()) {
          const json* type = field(c, "type", json::value_t::string);
          const json* text = field(c, "text", json::value_t::string);
          if (type && *type == "Text" && text) return text->get<std::string>();
        }
    if (const json* children = field(object, "children", json::value_t::array))
      objects.insert(objects.end(), children->begin(), children->end());
  }
  return "playervip" + std::to_string(n);
}

std::vector<int> vehiclesOf(engine::Runtime& runtime, const std::string& stem) {
  std::vector<int> out;
  for (int n = 0; n < 100; ++n)
    if (runtime.content().templateExists(stem + std::to_string(n))) out.push_back(n);
  return out;
}

// The modes a demo of `mode` plays, in turn.
std::vector<DemoMode> rota(DemoMode mode) {
  if (mode == DemoMode::Mixed) return {DemoMode::Survival, DemoMode::Killer, DemoMode::Bonus};
  return {mode};
}

const char* modeName(DemoMode mode) {
  switch (mode) {
    case DemoMode::Survival:
      return "survival";
    case DemoMode::Killer:
      return "killer";
    case DemoMode::Bonus:
      return "bonus";
    case DemoMode::Mixed:
      return "mixed";
  }
  return "?";
}

// A button of the level's match controller (survival or killer/bonus), then the frames until the
// level it asked for is loaded.
bool press(engine::Runtime& runtime, const char* button) {
  engine::Engine& engine = runtime.engine();
  engine::Component* controller = engine.findFirstByTypeName("GameControler");
  if (!controller) controller = engine.findFirstByTypeName("GameControlerKiller");
  if (!controller) return false;
  const auto loads = engine.sceneLoadCount();
  if (!engine::ComponentRegistry::call(*controller, button)) return false;
  for (int i = 0; i < 5 && engine.sceneLoadCount() == loads; ++i) runtime.frame(1.0 / 60);
  return engine.sceneLoadCount() != loads;
}

GameMode gameModeOf(DemoMode mode) {
  return mode == DemoMode::Survival ? GameMode::Survival
         : mode == DemoMode::Killer ? GameMode::Killer
                                    : GameMode::Bonus;
}

// The panel set shows the panels of the mode played, as after the main menu's mode buttons.
void chooseMode(DemoMode mode) {
  PanelSet* panels = PanelSet::findOrCreate();
  if (!panels) return;
  panels->setGameMode(gameModeOf(mode));
}

// What the demo says it will do.
void announce(std::ostream& out, int levels, DemoMode mode) {
  out << "stickdrive demo: the autopilot drives " << levels << " random "
      << (mode == DemoMode::Mixed      ? "survival levels, killer maps and bonus races in turn"
          : mode == DemoMode::Survival ? (levels == 1 ? "survival level" : "survival levels")
          : mode == DemoMode::Killer   ? (levels == 1 ? "killer map" : "killer maps")
                                       : (levels == 1 ? "bonus race" : "bonus races"))
      << "\n";
}

// Begins the next level of mode `now` with `vehicle`, as a player reaches it: a random level of a mode
// newly chosen (`last` was another), the next map after a killer win, or else the level's own buttons.
engine::Result<void> beginNext(engine::Runtime& runtime, autopilot::LevelRun& run, DemoMode now, DemoMode last,
                               bool won, int vehicle) {
  engine::Engine& engine = runtime.engine();
  chooseMode(now);
  if (now != last) {
    // A new mode, as from the main menu: a random level of it.
    std::string level;
    if (now == DemoMode::Survival)
      level = "lv" + std::to_string(engine.random().range(1, SurvivalMatch::kLevelCount + 1));
    if (now == DemoMode::Killer) {
      ProcessStatics::killerMap = engine.random().range(1, kKillerMaps + 1);
      level = "map" + std::to_string(ProcessStatics::killerMap);
    }
    if (now == DemoMode::Bonus) level = "race" + std::to_string(engine.random().range(1, kBonusRaces + 1));
    return run.begin(level, vehicle);
  }
  if (now == DemoMode::Killer && won) {
    // After a killer win a player picks the next map on the level select: the demo takes it.
    ProcessStatics::killerMap = ProcessStatics::killerMap % kKillerMaps + 1;
    return run.begin("map" + std::to_string(ProcessStatics::killerMap), vehicle);
  }
  // As a player goes on: the level's own buttons. Survival: next after a win, retry after anything
  // else, both a new level; killer: retry the map; bonus: a new race either way.
  ProcessStatics::chooseVehicle(gameModeOf(now), vehicle);
  const char* button = now == DemoMode::Survival ? (won ? "btnNextGame" : "btnTryGame")
                       : now == DemoMode::Killer ? "btnTryGame"
                                                 : "btnRefrestGame";
  if (!press(runtime, button)) return engine::fail("the level did not lead to another one; stopping");
  return run.begin("", vehicle);
}

// Drives the run to its end with a progress bar: redrawn in place on a terminal, a line at each
// quarter of the way otherwise; then the run's result. A signal to stop ends it at the next frame.
void drive(engine::Engine& engine, autopilot::LevelRun& run, std::ostream& out, bool live) {
  int quarter = 0, frame = 0;
  while (!engine.app().quitRequested() && run.frame()) {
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
}

}  // namespace

int runDemo(engine::Runtime& runtime, int levels, std::ostream& out, DemoMode mode) {
  engine::Engine& engine = runtime.engine();
  const std::vector<int> garage = vehiclesOf(runtime, "Player/player");
  const std::vector<int> shop = vehiclesOf(runtime, "PlayerVip/playervip");
  const std::vector<DemoMode> modes = rota(mode);
  for (DemoMode m : modes)
    if ((m == DemoMode::Survival ? garage : shop).empty()) {
      out << "demo: there is no "
          << (m == DemoMode::Survival ? "garage vehicle (Player/player0 ...)"
                                      : "arena vehicle (PlayerVip/playervip0 ...)")
          << " to drive\n";
      return 0;
    }
  const bool live = ::isatty(STDOUT_FILENO) == 1;
  announce(out, levels, mode);
  int finished = 0;
  autopilot::Outcome previous = autopilot::Outcome::Running;
  DemoMode last = DemoMode::Mixed;
  for (int i = 1; i <= levels && !engine.app().quitRequested(); ++i) {
    const DemoMode now = modes[static_cast<std::size_t>(i - 1) % modes.size()];
    const std::vector<int>& catalogue = now == DemoMode::Survival ? garage : shop;
    const int vehicle =
        catalogue[static_cast<std::size_t>(engine.random().range(0, static_cast<int>(catalogue.size())))];
    autopilot::LevelRun run(runtime);
    const engine::Result<void> begun =
        beginNext(runtime, run, now, last, previous == autopilot::Outcome::Finished, vehicle);
    last = now;
    if (!begun) {
      out << "demo: " << begun.error() << "\n";
      break;
    }
    const std::string title = titleOf(runtime, run.result().level);
    out << "level " << i << " of " << levels << ": " << run.result().level
        << (title.empty() ? "" : " \"" + title + "\"") << " with vehicle " << vehicle << " ("
        << (now == DemoMode::Survival ? std::string(Garage::vehicleName(vehicle)) : shopNameOf(runtime, vehicle))
        << ")\n";
    drive(engine, run, out, live);
    previous = run.result().outcome;
    if (previous == autopilot::Outcome::Finished) ++finished;
    // The result panel comes up a second after the finish or the crash.
    for (int k = 0; k < 80; ++k) runtime.frame(1.0 / 60);
  }
  autopilot::AutopilotSystem::of(engine).setEnabled(engine, false);
  out << "demo: " << finished << " of " << levels << " level" << (levels == 1 ? "" : "s") << " finished ("
      << modeName(mode) << ")\n";
  return finished;
}

}  // namespace stickdrive
