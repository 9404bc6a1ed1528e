// Interface and reward tones: short pitched sounds built from a few partials.
#include <vector>

#include "tools/soundgen/modal.hpp"
#include "tools/soundgen/recipes.hpp"

namespace soundgen {

namespace {

struct Partial {
  double ratio;  // of the fundamental
  double amplitude;
  double decayScale;  // upper partials die sooner, as in a struck bell
};

// Adds one note: a quick attack, an exponential decay, and a 25 ms release after `length` seconds.
void addNote(Buffer& out, int fs, double onset, double hz, double gain, double decaySeconds, double length,
             const std::vector<Partial>& partials, double vibratoDepth = 0.0) {
  auto first = static_cast<std::size_t>(onset * fs);
  auto last = static_cast<std::size_t>((onset + length + 0.025) * fs);
  double phase = 0;
  for (std::size_t i = first; i < out.size() && i < last; ++i) {
    double t = static_cast<double>(i - first) / fs;
    double attack = dsp::clamp(t / 0.003, 0.0, 1.0);
    double release = dsp::clamp((onset + length + 0.025 - (onset + t)) / 0.025, 0.0, 1.0);
    double vibrato = 1.0 + vibratoDepth * dsp::smooth(t / 0.3) * dsp::sinCycles(5.5 * t);
    phase += hz * vibrato / fs;
    double s = 0;
    for (const Partial& p : partials) {
      if (hz * p.ratio >= 0.45 * fs) continue;
      s += p.amplitude * decay(t, decaySeconds * p.decayScale) * dsp::sinCycles(phase * p.ratio);
    }
    out[i] += gain * attack * release * s;
  }
}

}  // namespace

Buffer renderButton(int fs) {
  // A soft "tock": a short pitch-dropping blip with a tiny tick on top, gone within 60 ms.
  Buffer out = silence(0.06, fs);
  Prng rng(0xb7);
  addThump(out, fs, 0.0, 1500, 850, 0.012, 0.012, 1.0);
  addModes(out, fs, 0.0, {{2900, 0.25, 0.004}, {4400, 0.12, 0.003}}, 1.0);
  addNoiseBurst(out, fs, 0.0, 0.0015, 2000, 9000, 0.25, rng);
  fadeEnds(out, fs, 0.0003, 0.02);
  return out;
}

Buffer renderCoin(int fs) {
  // The classic two-tone pickup: B5 then E6, a soft square-ish timbre with a bell shimmer.
  Buffer out = silence(0.5, fs);
  const std::vector<Partial> timbre = {
      {1.0, 1.0, 1.0}, {2.0, 0.18, 0.6}, {3.0, 0.3, 0.7}, {5.0, 0.12, 0.5}, {2.76, 0.1, 0.35}};
  addNote(out, fs, 0.0, dsp::midiHz(83), 0.8, 0.5, 0.06, timbre);
  addNote(out, fs, 0.075, dsp::midiHz(88), 1.0, 0.14, 0.4, timbre);
  fadeEnds(out, fs, 0.0003, 0.05);
  return out;
}

Buffer renderWin(int fs) {
  // A bright rising arpeggio, C5 E5 G5 C6, landing on a ringing C major chord with a little vibrato
  // and a sparkle of high notes above it.
  Buffer out = silence(1.6, fs);
  const std::vector<Partial> bell = {
      {1.0, 1.0, 1.0}, {2.0, 0.45, 0.6}, {3.0, 0.22, 0.4}, {4.0, 0.12, 0.3}, {5.04, 0.05, 0.2}};
  const int arpeggio[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) addNote(out, fs, 0.09 * i, dsp::midiHz(arpeggio[i]), 0.6, 0.25, 0.12, bell);
  const int chord[] = {72, 76, 79, 84, 88};
  for (int note : chord) addNote(out, fs, 0.38, dsp::midiHz(note), 0.32, 0.55, 1.15, bell, 0.004);
  addNote(out, fs, 0.38, dsp::midiHz(48), 0.35, 0.5, 1.1, {{1.0, 1.0, 1.0}, {2.0, 0.4, 0.6}, {3.0, 0.15, 0.5}});
  const int sparkle[] = {96, 100, 103, 108, 103, 108};
  for (int i = 0; i < 6; ++i)
    addNote(out, fs, 0.42 + 0.06 * i, dsp::midiHz(sparkle[i]), 0.08, 0.08, 0.1, {{1.0, 1.0, 1.0}});
  fadeEnds(out, fs, 0.0003, 0.3);
  return out;
}

}  // namespace soundgen
