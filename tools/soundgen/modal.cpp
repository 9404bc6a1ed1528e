/*
 * Mixes decaying sounds into a buffer the caller has already sized. Each function adds to the
 * samples there, so calls layer. A sound runs from its onset until the buffer ends or its envelope
 * falls to 1e-7, so an onset past the end adds nothing.
 */
#include "tools/soundgen/modal.hpp"

namespace soundgen {

void addModes(Buffer& out, int sampleRate, double onset, const std::vector<Mode>& modes, double gain) {
  auto first = static_cast<std::size_t>(onset * sampleRate);
  for (const Mode& m : modes) {
    if (m.hz >= 0.45 * sampleRate) continue;  // above what the clip can hold
    double envelope = m.amplitude * gain;
    // Per-sample factor that takes the level to 1/e, about 37%, after decaySeconds.
    double step = dsp::exp(-1.0 / (m.decaySeconds * sampleRate));
    for (std::size_t i = first; i < out.size() && envelope > 1e-7; ++i) {
      double t = static_cast<double>(i - first) / sampleRate;
      out[i] += envelope * dsp::sinCycles(m.hz * t);
      envelope *= step;
    }
  }
}

void addNoiseBurst(Buffer& out, int sampleRate, double onset, double decaySeconds, double lowHz, double highHz,
                   double gain, Prng& rng) {
  auto first = static_cast<std::size_t>(onset * sampleRate);
  OnePoleHighPass highPass1(lowHz, sampleRate), highPass2(lowHz, sampleRate);
  OnePoleLowPass lowPass1(highHz, sampleRate), lowPass2(highHz, sampleRate);
  double attack = 0.0005 * sampleRate;
  double envelope = gain;
  double step = dsp::exp(-1.0 / (decaySeconds * sampleRate));
  // Draws once per sample written, so changing the decay, gain or buffer length can alter later
  // bursts that share this rng.
  for (std::size_t i = first; i < out.size() && envelope > 1e-7; ++i) {
    double n = rng.bipolar();
    n = lowPass2.process(lowPass1.process(highPass2.process(highPass1.process(n))));
    double ramp = dsp::clamp(static_cast<double>(i - first) / attack, 0.0, 1.0);
    out[i] += n * envelope * ramp;
    envelope *= step;
  }
}

void addThump(Buffer& out, int sampleRate, double onset, double startHz, double endHz, double glideSeconds,
              double decaySeconds, double gain) {
  auto first = static_cast<std::size_t>(onset * sampleRate);
  double phase = 0;
  double envelope = gain;
  double step = dsp::exp(-1.0 / (decaySeconds * sampleRate));
  double glide = 1.0;
  double glideStep = dsp::exp(-1.0 / (glideSeconds * sampleRate));
  for (std::size_t i = first; i < out.size() && envelope > 1e-7; ++i) {
    // Falling from 160 to 48 Hz with a 0.03 s glide, the pitch is about 89 Hz after 0.03 s.
    double hz = endHz + (startHz - endHz) * glide;
    out[i] += envelope * dsp::sinCycles(phase);
    // The phase is summed because hz changes each sample; multiplying hz by elapsed time would
    // give the wrong pitch.
    phase += hz / sampleRate;
    envelope *= step;
    glide *= glideStep;
  }
}

}  // namespace soundgen
