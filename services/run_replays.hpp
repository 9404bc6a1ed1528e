#pragma once
// Wires the engine's replays to this game: which scenes are runs ("lv…", "map…", "race…" and the
// player's own "mylv…", "mymap…", "myrace…"), which store keys are the game's own state (all but our
// bookkeeping), the vehicle whose poses make a ghost, the host rewards a replay may need again, and
// the replays folder of the data folder, where each run is saved (the newest 20 and every record run
// are kept).
#include <string>

namespace engine {
class Runtime;
}
namespace engine::replay {
class ReplaySystem;
}

namespace RunReplays {

inline constexpr const char* kFolder = "replays";

bool isRunScene(const std::string& scene);
// Installs the replays in a running game; `saveRuns` false records runs without writing files.
engine::replay::ReplaySystem& install(engine::Runtime& runtime, const std::string& gameVersion, bool saveRuns = true);

}  // namespace RunReplays
