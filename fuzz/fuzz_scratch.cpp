#include "fuzz/fuzz_scratch.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/temp_folder.hpp"

namespace fuzz {

const std::filesystem::path& scratch(std::string_view name) {
  // Kept to the end of the process, and removed then.
  static std::map<std::string, engine::TempFolder, std::less<>> made;
  if (auto it = made.find(name); it != made.end()) return it->second.path();
  // In memory where the machine has it: the store syncs its file on every commit.
  std::error_code ec;
  const std::filesystem::path memory = "/dev/shm";
  auto folder =
      engine::TempFolder::make("fuzz-" + std::string(name), std::filesystem::is_directory(memory, ec) ? memory : "");
  if (!folder) {
    std::fprintf(stderr, "fuzz: %s\n", folder.error().c_str());
    std::abort();
  }
  return made.emplace(std::string(name), std::move(folder).value()).first->second.path();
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
