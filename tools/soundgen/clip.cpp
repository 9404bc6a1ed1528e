/*
 * Converts a rendered signal to 16-bit samples, scaled by its own loudest sample.
 */
#include "tools/soundgen/clip.hpp"

#include <cmath>
#include <utility>

namespace soundgen {

Clip quantise(std::string name, const Buffer& signal, int sampleRate, bool loop, double targetPeak) {
  Clip clip{std::move(name), sampleRate, loop, {}};
  double loudest = peak(signal);
  // A silent or empty signal gets gain 0, which avoids dividing by zero.
  double gain = loudest > 0 ? targetPeak * 32767.0 / loudest : 0.0;
  clip.samples.reserve(signal.size());
  for (double x : signal) {
    // Halves round upwards: 2.5 becomes 3, -2.5 becomes -2.
    double v = std::floor(x * gain + 0.5);
    v = dsp::clamp(v, -32767.0, 32767.0);
    clip.samples.push_back(static_cast<std::int16_t>(v));
  }
  return clip;
}

}  // namespace soundgen
