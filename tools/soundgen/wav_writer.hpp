#pragma once
// Serialises a clip as a canonical 44-byte-header PCM WAV file (16-bit, mono, little-endian).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/soundgen/clip.hpp"

namespace soundgen {

std::vector<std::uint8_t> encodeWav(const Clip& clip);

// Writes the bytes to a file; returns an empty string on success, else what went wrong.
std::string writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace soundgen
