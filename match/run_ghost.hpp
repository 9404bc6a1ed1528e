#pragma once
// The ghost of a level's record run: when a run starts, the record run's replay (if the level has one)
// gives a see-through vehicle that drives its poses beside the player. The pause panel's switch hides
// and shows it; the choice is kept in the store.
#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace RunGhost {

// Makes the level's ghost from the record replay found in `replaysFolder`, if there is one.
void spawnForRun(engine::Engine& engine, const std::filesystem::path& replaysFolder, const std::string& gameVersion);
// The pause panel's switch.
void toggle();
// "幽灵 开" / "幽灵 关", for the switch's label.
std::string switchText();
bool present();

}  // namespace RunGhost
