/*
 * Creates uniquely named scratch folders and deletes them with their contents when the owning
 * object goes. Ownership rests on path_ alone: a non-empty path means this object must remove that
 * folder, an empty one that it has nothing to remove, and a move hands the path over. makeOwned
 * puts the process id into the name, and removeAbandoned reads it back to find folders whose
 * process has ended.
 */
#include "platform/core/temp_folder.hpp"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Letters, digits, '-', '_' and '.' are kept, anything else (a test name's '/', spaces) becomes '_';
// a long label is cut so that the name stays well inside what a file system allows.
std::string safeLabel(std::string_view label) {
  std::string safe(label.substr(0, 120));
  for (char& c : safe) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!plain) c = '_';
  }
  return safe;
}
}  // namespace

Result<TempFolder> TempFolder::make(std::string_view label, const fs::path& parent) {
  std::error_code ec;
  const fs::path where = parent.empty() ? fs::temp_directory_path(ec) : parent;
  if (ec) return fail("cannot find the temporary folder: " + ec.message());
  std::string pattern = (where / ("stickdrive-" + safeLabel(label) + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so the pattern has to be writable and holds the real
  // name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr)
    return fail("cannot make a scratch folder in " + where.string() + ": " + std::strerror(errno));
  return TempFolder(fs::path(pattern));
}

Result<TempFolder> TempFolder::makeOwned(std::string_view label) {
  return make(std::string(label) + "-" + std::to_string(::getpid()));
}

void TempFolder::removeAbandoned(std::string_view label, const fs::path& parent) {
  std::error_code ec;
  const fs::path where = parent.empty() ? fs::temp_directory_path(ec) : parent;
  if (ec) return;
  const std::string prefix = "stickdrive-" + safeLabel(label) + "-";
  for (auto it = fs::directory_iterator(where, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // "<prefix><pid>-" and the six characters mkdtemp chose, and nothing else.
    if (name.rfind(prefix, 0) != 0) continue;
    const char* start = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    long pid = 0;
    const auto [afterPid, error] = std::from_chars(start, end, pid);
    // For the label "run", "stickdrive-run-42-a1B2c3" gives pid 42 and leaves the 7 characters
    // "-a1B2c3". A pid of 0 or less is refused because kill() would take it for a process group.
    if (error != std::errc() || afterPid == start || pid <= 0 || end - afterPid != 7 || *afterPid != '-') continue;
    std::error_code kind;
    if (!it->is_directory(kind) || it->is_symlink(kind)) continue;
    // A process that exists (even another user's) keeps its folder.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    TempFolder abandoned(it->path());  // removed as it goes
  }
}

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) {
  // A moved-from path may keep its text, and then two destructors would remove the same folder.
  other.path_.clear();
}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

TempFolder::~TempFolder() {
  remove();
}

void TempFolder::remove() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Runs before the iterator steps into a folder, so a locked one opens in time. Links are
    // skipped, since the change would land on their target, perhaps outside this folder.
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
  path_.clear();
}

}  // namespace engine
