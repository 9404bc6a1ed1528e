#pragma once
// Reads and checks the header of a WAV file without decoding its samples, so a headless run catches
// a missing, truncated or foreign clip as surely as the real mixer would. Besides PCM and float, IMA
// ADPCM (a quarter of 16-bit PCM's size, which SDL decodes) is read, for builds that download their
// sounds.
#include <cstdint>
#include <filesystem>

#include "platform/core/result.hpp"

namespace engine {

struct WavInfo {
  int format = 0;  // 1: integer PCM, 3: IEEE float, 0x11: IMA ADPCM (4 bits a sample, in blocks)
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  int blockAlign = 0;       // bytes a block of frames
  int samplesPerBlock = 1;  // frames a block (more than one only for ADPCM)
  std::uint64_t dataBytes = 0;
  std::uint64_t frames = 0;
};

// The error says what is wrong with the file; it never names the file (the caller does).
Result<WavInfo> readWavInfo(const std::filesystem::path& path);

}  // namespace engine
