/*
 * Builds the data folder's path from the environment, falling back to the user database and then
 * the working directory; it creates nothing on disk.
 */
#include "platform/prefs/data_dir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {

namespace {

std::filesystem::path homeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // No HOME (a service or a bare exec): ask the user database.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
    return found->pw_dir;
  }
  std::error_code ec;
  // With an error code this doesn't throw; on failure the path is empty, so the caller's result
  // becomes relative.
  return std::filesystem::current_path(ec);
}

}  // namespace

std::filesystem::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    std::filesystem::path base(xdg);
    if (base.is_absolute()) return base / "stickdrive";
  }
  return homeDir() / ".local" / "share" / "stickdrive";
}

}  // namespace engine
