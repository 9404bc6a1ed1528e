/*
 * Puts fuzz inputs on disk for the code under test to read. Each name maps to one folder for the
 * life of the process, and the map's destructor removes them at normal exit; an abort skips that
 * and leaves them behind.
 */
#include "fuzz/fuzz_scratch.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "platform/core/log.hpp"

namespace fuzz {

namespace {
struct Folders {
  std::map<std::string, std::filesystem::path, std::less<>> made;
  ~Folders() {
    std::error_code ec;
    for (auto& [name, path] : made) std::filesystem::remove_all(path, ec);
  }
};
Folders& folders() {
  static Folders all;
  return all;
}
}  // namespace

const std::filesystem::path& scratch(std::string_view name) {
  auto& made = folders().made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  // In memory where the machine has it: the store syncs its file on every commit.
  std::error_code ec;
  const std::filesystem::path memory = "/dev/shm";
  // Name "level" in process 42 gives "stickdrive-fuzz-level-42", so fuzzers running in parallel do
  // not share files.
  auto path = (std::filesystem::is_directory(memory, ec) ? memory : std::filesystem::temp_directory_path()) /
              ("stickdrive-fuzz-" + std::string(name) + "-" + std::to_string(getpid()));
  // A folder left by an earlier process with the same id goes first.
  std::filesystem::remove_all(path, ec);
  std::filesystem::create_directories(path, ec);
  if (ec) {
    std::fprintf(stderr, "fuzz: cannot make %s: %s\n", path.c_str(), ec.message().c_str());
    std::abort();
  }
  // Map nodes do not move, so the returned reference stays valid as more names are added.
  return made.emplace(std::string(name), path).first->second;
}

void writeFile(const std::filesystem::path& file, const unsigned char* data, std::size_t size) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Flushing here brings out a failed open or write before the file is read.
  if (!out.flush()) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
    std::abort();
  }
}

std::filesystem::path shippedContent() {
  return STICKDRIVE_CONTENT_DIR;
}

void silenceLog() {
  // STICKDRIVE_FUZZ_LOG=1 shows it again, to see what an input did.
  if (std::getenv("STICKDRIVE_FUZZ_LOG") == nullptr) engine::Log::setStderrEnabled(false);
}

}  // namespace fuzz
