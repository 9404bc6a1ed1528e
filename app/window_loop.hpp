#pragma once
// The game in its window: the window opens as the player left it (fullscreen or not, its size),
// the settings are written back whenever they change, F3 toggles the physics overlay and F12 saves
// a screenshot of the window into the data folder, naming it in the log.
#include <filesystem>
#include <functional>

#include "platform/runtime/window_settings.hpp"

namespace engine {
class Runtime;
class Window;
}  // namespace engine

namespace stickdrive {

struct Options;

// Applies the stored window settings (a size given on the command line wins) and shows the window.
void restoreWindow(engine::Runtime& runtime, engine::Window& window, const Options& options);

// The game's frames in its window, one at a time, for a loop of the program's own or one the platform
// calls back (a browser's).
class WindowLoop {
 public:
  WindowLoop(engine::Runtime& runtime, engine::Window& window, std::filesystem::path dataDir);
  // The window's events, one frame of the game, the keys of the window (F3, F12) and the frame
  // shown; false, with nothing run, once the window has closed or the game has quit.
  bool step();

 private:
  engine::Runtime& runtime_;
  engine::Window& window_;
  std::filesystem::path dataDir_;
  engine::WindowSettings saved_;
};

// Runs frames until the window closes, the game quits or `stop` says so.
void runWindow(engine::Runtime& runtime, engine::Window& window, const std::filesystem::path& dataDir,
               const std::function<bool()>& stop);

}  // namespace stickdrive
