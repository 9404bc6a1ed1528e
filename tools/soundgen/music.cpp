// The background music: an eight-bar tune in C major at 120 beats a minute (16 s), with bass, off-beat
// chord stabs, a soft pad, a square-ish lead with an echo, and light drums.
//
// Every note is written into the loop modulo its length, so a note still ringing at the end of bar 8
// carries on at the start of bar 1: the loop has no seam.
#include <vector>

#include "tools/soundgen/modal.hpp"
#include "tools/soundgen/recipes.hpp"

namespace soundgen {

namespace {

constexpr int kBars = 8;
constexpr int kBeatsPerBar = 4;
constexpr double kBeatsPerSecond = 2.0;

struct Note {
  double beat;   // from the start of the loop
  double beats;  // held for
  int midi;
};

struct Partial {
  double ratio;
  double amplitude;
};

struct Envelope {
  double attack, decay, sustain, release;
  double at(double t, double gate) const {
    double level = t < attack ? t / attack : sustain + (1.0 - sustain) * soundgen::decay(t - attack, decay);
    if (t > gate) level *= dsp::clamp(1.0 - (t - gate) / release, 0.0, 1.0);
    return level;
  }
};

class Loop {
 public:
  Loop(std::size_t length, int fs) : samples(length, 0.0), fs_(fs) {}

  std::size_t at(double beat) const {
    return static_cast<std::size_t>(beat / kBeatsPerSecond * fs_ + 0.5) % samples.size();
  }

  // Adds a pitched note, wrapping past the end of the loop.
  void note(const Note& n, double gain, const std::vector<Partial>& timbre, const Envelope& env,
            double vibratoDepth = 0.0) {
    double hz = dsp::midiHz(n.midi);
    double gate = n.beats / kBeatsPerSecond;
    auto count = static_cast<std::size_t>((gate + env.release) * fs_);
    std::size_t start = at(n.beat);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
      double t = static_cast<double>(i) / fs_;
      double vibrato = 1.0 + vibratoDepth * dsp::smooth((t - 0.12) / 0.2) * dsp::sinCycles(5.5 * t);
      phase += hz * vibrato / fs_;
      double s = 0;
      for (const Partial& p : timbre)
        if (hz * p.ratio < 0.45 * fs_) s += p.amplitude * dsp::sinCycles(phase * p.ratio);
      samples[(start + i) % samples.size()] += gain * env.at(t, gate) * s;
    }
  }

  // Adds a finished sound (a drum hit) at a beat, wrapping past the end.
  void hit(double beat, const Buffer& sound, double gain) {
    std::size_t start = at(beat);
    for (std::size_t i = 0; i < sound.size(); ++i) samples[(start + i) % samples.size()] += gain * sound[i];
  }

  Buffer samples;

 private:
  int fs_;
};

const std::vector<Note>& melody() {
  static const std::vector<Note> notes = {// C
                                          {0, 1, 76},
                                          {1, 0.5, 79},
                                          {1.5, 0.5, 76},
                                          {2, 1, 72},
                                          {3, 1, 67},
                                          // G
                                          {4, 1, 74},
                                          {5, 0.5, 79},
                                          {5.5, 0.5, 77},
                                          {6, 1, 74},
                                          {7, 1, 71},
                                          // Am
                                          {8, 0.5, 72},
                                          {8.5, 0.5, 76},
                                          {9, 1, 81},
                                          {10, 0.5, 79},
                                          {10.5, 0.5, 76},
                                          {11, 1, 72},
                                          // F
                                          {12, 0.5, 69},
                                          {12.5, 0.5, 72},
                                          {13, 1, 77},
                                          {14, 0.5, 76},
                                          {14.5, 0.5, 74},
                                          {15, 1, 72},
                                          // C
                                          {16, 1, 76},
                                          {17, 0.5, 79},
                                          {17.5, 0.5, 76},
                                          {18, 1.5, 84},
                                          {19.5, 0.5, 83},
                                          // G
                                          {20, 1, 86},
                                          {21, 0.5, 83},
                                          {21.5, 0.5, 79},
                                          {22, 2, 74},
                                          // F
                                          {24, 0.5, 84},
                                          {24.5, 0.5, 81},
                                          {25, 1, 77},
                                          {26, 0.5, 81},
                                          {26.5, 0.5, 84},
                                          {27, 1, 81},
                                          // G7, leading back to the top
                                          {28, 0.5, 83},
                                          {28.5, 0.5, 81},
                                          {29, 1, 79},
                                          {30, 0.5, 77},
                                          {30.5, 0.5, 74},
                                          {31, 1, 71}};
  return notes;
}

struct Chord {
  int root;  // bass note
  std::vector<int> voicing;
};

const std::vector<Chord>& chords() {
  static const std::vector<Chord> bars = {{36, {60, 64, 67}}, {43, {59, 62, 67}},    {45, {57, 60, 64}},
                                          {41, {57, 60, 65}}, {36, {60, 64, 67}},    {43, {59, 62, 67}},
                                          {41, {57, 60, 65}}, {43, {59, 62, 65, 67}}};
  return bars;
}

Buffer kick(int fs, Prng& rng) {
  Buffer b = silence(0.3, fs);
  addThump(b, fs, 0.0, 160, 48, 0.03, 0.14, 1.0);
  addNoiseBurst(b, fs, 0.0, 0.002, 1000, 8000, 0.15, rng);
  fadeEnds(b, fs, 0.0, 0.05);
  return b;
}

Buffer snare(int fs, Prng& rng) {
  Buffer b = silence(0.25, fs);
  addThump(b, fs, 0.0, 220, 180, 0.02, 0.05, 0.5);
  addNoiseBurst(b, fs, 0.0, 0.07, 1500, 9000, 1.0, rng);
  fadeEnds(b, fs, 0.0, 0.05);
  return b;
}

Buffer hat(int fs, Prng& rng) {
  Buffer b = silence(0.08, fs);
  addNoiseBurst(b, fs, 0.0, 0.018, 6500, 11000, 1.0, rng);
  fadeEnds(b, fs, 0.0, 0.02);
  return b;
}

}  // namespace

Buffer renderMusic(int fs) {
  const double totalBeats = kBars * kBeatsPerBar;
  const auto length = static_cast<std::size_t>(totalBeats / kBeatsPerSecond * fs + 0.5);
  Prng rng(0x5ca1e);

  const std::vector<Partial> bassTone = {{1, 1.0}, {2, 0.55}, {3, 0.3}, {4, 0.16}, {5, 0.08}};
  const std::vector<Partial> stabTone = {{1, 1.0}, {2, 0.5}, {3, 0.3}, {4, 0.15}, {6, 0.05}};
  const std::vector<Partial> padTone = {{1, 1.0}, {2, 0.25}, {3, 0.08}};
  const std::vector<Partial> leadTone = {{1, 1.0}, {2, 0.3}, {3, 0.42}, {4, 0.12}, {5, 0.22}, {7, 0.1}, {9, 0.05}};
  const Envelope bassEnv{0.005, 0.18, 0.55, 0.04};
  const Envelope stabEnv{0.003, 0.07, 0.2, 0.05};
  const Envelope padEnv{0.25, 0.5, 0.8, 0.3};
  const Envelope leadEnv{0.008, 0.12, 0.7, 0.07};

  Loop bass(length, fs), harmony(length, fs), lead(length, fs), drums(length, fs);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = chords()[static_cast<std::size_t>(bar)];
    double b0 = bar * kBeatsPerBar;
    const Note line[] = {{b0, 0.75, c.root},
                         {b0 + 1.5, 0.4, c.root + 12},
                         {b0 + 2, 0.75, c.root},
                         {b0 + 3, 0.45, c.root + 7},
                         {b0 + 3.5, 0.4, c.root + 12}};
    for (const Note& n : line) bass.note(n, 0.28, bassTone, bassEnv);
    for (int beat = 0; beat < kBeatsPerBar; ++beat)
      for (int m : c.voicing) harmony.note({b0 + beat + 0.5, 0.22, m}, 0.14, stabTone, stabEnv);
    for (int m : c.voicing) harmony.note({b0, 3.7, m}, 0.06, padTone, padEnv);
  }
  for (const Note& n : melody()) lead.note({n.beat, n.beats * 0.85, n.midi}, 0.3, leadTone, leadEnv, 0.005);

  // A dotted-eighth echo on the lead, taken around the loop so it wraps as well.
  Buffer echoed = lead.samples;
  const std::size_t delay = lead.at(0.75);
  for (std::size_t i = 0; i < length; ++i) {
    echoed[i] += 0.28 * lead.samples[(i + length - delay) % length];
    echoed[i] += 0.08 * lead.samples[(i + 2 * length - 2 * delay) % length];
  }

  Buffer kickHit = kick(fs, rng), snareHit = snare(fs, rng);
  for (int bar = 0; bar < kBars; ++bar) {
    double b0 = bar * kBeatsPerBar;
    drums.hit(b0, kickHit, 0.65);
    drums.hit(b0 + 2, kickHit, 0.6);
    if (bar % 2 == 1) drums.hit(b0 + 2.5, kickHit, 0.4);
    drums.hit(b0 + 1, snareHit, 0.3);
    drums.hit(b0 + 3, snareHit, 0.3);
    if (bar == kBars - 1) {
      drums.hit(b0 + 3.5, snareHit, 0.2);
      drums.hit(b0 + 3.75, snareHit, 0.24);
    }
    for (int e = 0; e < 8; ++e) drums.hit(b0 + 0.5 * e, hat(fs, rng), e % 2 ? 0.11 : 0.06);
  }

  Buffer out(length, 0.0);
  for (std::size_t i = 0; i < length; ++i) out[i] = bass.samples[i] + harmony.samples[i] + echoed[i] + drums.samples[i];
  // Level the mix, then round off the few peaks where kick and bass meet.
  const double level = 1.25 / peak(out);
  for (double& x : out) x = dsp::softClip(x * level);
  return out;
}

}  // namespace soundgen
