#pragma once
// A finished clip: 16-bit mono samples ready to be written as a WAV file.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/dsp.hpp"

namespace soundgen {

struct Clip {
  std::string name;
  int sampleRate = 44100;
  bool loop = false;  // a loop's last sample flows into its first
  std::vector<std::int16_t> samples;

  double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

// Scales the signal so its loudest sample reaches targetPeak (0..1 of full scale) and rounds it to
// 16 bits. The target stays below 1, so nothing clips.
Clip quantise(std::string name, const Buffer& signal, int sampleRate, bool loop, double targetPeak);

}  // namespace soundgen
