#pragma once
// Reads and checks the header of a WAV file without decoding its samples, so a headless run catches
// a missing, truncated or foreign clip as surely as the real mixer would.
#include <cstdint>
#include <filesystem>

#include "platform/core/result.hpp"

namespace engine {

struct WavInfo {
  int format = 0;  // 1: integer PCM, 3: IEEE float
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::uint64_t dataBytes = 0;
  std::uint64_t frames = 0;
};

// The error says what is wrong with the file; it never names the file (the caller does).
Result<WavInfo> readWavInfo(const std::filesystem::path& path);

}  // namespace engine
