#pragma once
// Files written whole or not at all. The new bytes go to a temporary file beside the target, reach
// the disk (fsync), and only then take the target's name (an atomic rename, whose folder is synced
// too): a crash or a full disk at any moment leaves either the old file or the new one, never a
// mixture, never nothing.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/result.hpp"

namespace engine {

Result<void> writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

// Reads a file of at most `most` bytes; a longer one is an error (it is not read into memory).
Result<std::string> readWholeFile(const std::filesystem::path& file, std::size_t most);

}  // namespace engine
