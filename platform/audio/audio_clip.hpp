#pragma once
// A sound clip known to an audio device: what its WAV file holds. Clips are referred to by id; an id
// stays valid for the device's whole life (clips are never unloaded).
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

struct ClipId {
  std::uint32_t value = 0;  // 0: no clip
  bool valid() const { return value != 0; }
  bool operator==(const ClipId&) const = default;
};

struct ClipInfo {
  std::string name;  // as content names it: "engine" for sounds/engine.wav
  std::filesystem::path path;
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::uint64_t frames = 0;

  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

}  // namespace engine
