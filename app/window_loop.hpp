#pragma once
// The game in its window: the window opens as the player left it (fullscreen or not, its size),
// the settings are written back whenever they change, F3 toggles the physics overlay and F12 saves
// a screenshot of the window into the data folder, naming it in the log.
#include <filesystem>
#include <functional>

namespace engine {
class Runtime;
class Window;
}  // namespace engine

namespace stickdrive {

struct Options;

// Applies the stored window settings (a size given on the command line wins) and shows the window.
void restoreWindow(engine::Runtime& runtime, engine::Window& window, const Options& options);

// Runs frames until the window closes, the game quits or `stop` says so.
void runWindow(engine::Runtime& runtime, engine::Window& window, const std::filesystem::path& dataDir,
               const std::function<bool()>& stop);

}  // namespace stickdrive
