#pragma once
// Where the game keeps its files when no --data-dir is given.
#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/stickdrive when that variable holds an absolute path (relative values are
// ignored, as the XDG base directory rules ask), else ~/.local/share/stickdrive.
std::filesystem::path defaultDataDir();

}  // namespace engine
