#pragma once
// What the menu tests share: the game's content folder (copied once per test process, with a plain
// stand-in for any garage display model that is not drawn yet), the process-wide menu statics put
// back to their start values, and readers over the harness's events.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/game_harness.hpp"

namespace menustest {

// A copy of the real content folder; "PlayerFree/playerfree0..5" and the maps "map1..12" exist in it.
const std::filesystem::path& contentDir();

// A harness on that content with a fresh store, as a new game process would see it.
GameHarness::Settings settings(std::uint64_t seed = 1);

// Sets the statics of the menus back to their values at process start.
void resetProcessStatics();

// The UI events sent to the host ("Click" + name), in order, leaving out scene reports.
std::vector<std::string> clicks(const GameHarness& h);

// The scene the game last asked for: the one loaded, or the one named by a failed load.
std::string requestedScene(const GameHarness& h);

bool sceneExists(const std::string& name);

}  // namespace menustest
