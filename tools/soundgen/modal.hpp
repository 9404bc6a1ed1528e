#pragma once
// Struck-object building blocks: ringing modes, noise bursts and pitch-falling thumps.
#include <vector>

#include "tools/soundgen/dsp.hpp"

namespace soundgen {

struct Mode {
  double hz;
  double amplitude;
  double decaySeconds;
};

// Adds modes struck at `onset` seconds, each from zero phase, decaying exponentially.
void addModes(Buffer& out, int sampleRate, double onset, const std::vector<Mode>& modes, double gain);

// Adds noise band-passed between lowHz and highHz, with a 0.5 ms attack and exponential decay.
void addNoiseBurst(Buffer& out, int sampleRate, double onset, double decaySeconds, double lowHz, double highHz,
                   double gain, Prng& rng);

// Adds a sine whose pitch falls from startHz towards endHz (glide time constant), decaying.
void addThump(Buffer& out, int sampleRate, double onset, double startHz, double endHz, double glideSeconds,
              double decaySeconds, double gain);

}  // namespace soundgen
