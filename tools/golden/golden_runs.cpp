/*
 * Lists the driver scripts of a folder and plays one of them in a headless game to get its replay.
 * `record` starts the game from a fixed seed and date, installs the replay recorder, then feeds
 * the script to the driver line by line until a run has been recorded. If the lines run out first,
 * it advances the frames itself. Failures come back as an error in the result.
 */
#include "tools/golden/golden_runs.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "foundation/process_statics.hpp"
#include "game/autopilot/autopilot_commands.hpp"
#include "game/headless_game.hpp"
#include "platform/automation/driver.hpp"
#include "platform/replay/replay_system.hpp"
#include "services/run_replays.hpp"

namespace golden {

namespace fs = std::filesystem;

std::vector<std::string> scriptNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overloads keep a missing folder from throwing: the list is then simply empty.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".script") names.push_back(it->path().stem().string());
  // Directory order is unspecified, so sorting keeps the order of the runs the same everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

engine::Result<engine::replay::Replay> record(const fs::path& script, const fs::path& contentDir,
                                              const std::string& version) {
  std::ifstream in(script);
  if (!in) return engine::fail("cannot read the golden script " + script.string());
  std::ostringstream out;
  engine::EventStream events(out);
  HeadlessGameSettings settings;
  settings.contentDir = contentDir;
  settings.seed = kSeed;
  settings.today = engine::parseIsoDate(kToday);
  settings.host = engine::makeDriverHostTransport(events);
  auto game = HeadlessGame::start(std::move(settings));
  if (!game) return engine::fail(game.error());
  engine::Runtime& runtime = game->runtime();
  auto& replays = RunReplays::install(runtime, version, false);
  engine::Driver driver(runtime, events);
  driver.addCommand("vehicle", [](const engine::Driver::Args& a) -> engine::Result<void> {
    if (a.words.size() != 2 || (a.words[0] != "garage" && a.words[0] != "shop"))
      return engine::fail("usage: vehicle garage|shop N");
    const int n = std::atoi(a.words[1].c_str());
    // The word picks the catalogue: `vehicle shop 3` chooses vehicle 3 for Killer, `vehicle garage
    // 3` for Survival.
    ProcessStatics::chooseVehicle(a.words[0] == "garage" ? GameMode::Survival : GameMode::Killer, n);
    return {};
  });
  autopilot::addAutopilotCommands(driver);
  if (auto loaded = runtime.engine().loadSceneNow("menu"); !loaded) return engine::fail(loaded.error());
  int number = 0;
  // Lines left over once the run has been recorded are not executed.
  for (std::string line; std::getline(in, line) && !replays.lastRecorded();) {
    ++number;
    if (auto r = driver.execute(line, number); !r)
      return engine::fail(script.string() + ":" + std::to_string(number) + ": " + r.error());
  }
  // 60 * 300 = 18000 frames of 1/60 s are 300 s of game time, the five minutes of the message
  // below.
  for (int i = 0; i < 60 * 300 && !replays.lastRecorded(); ++i) runtime.frame(1.0 / 60);
  if (!replays.lastRecorded()) return engine::fail(script.string() + ": the run did not end within five minutes");
  return *replays.lastRecorded();
}

}  // namespace golden
