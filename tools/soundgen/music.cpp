// The background music: a 32-bar piece in C major at 120 beats a minute (64 s), so that a level of a
// minute hears it once, not the same few bars over and over. Four sections of eight bars:
//
//   A   the theme: bass, off-beat chord stabs, a soft pad, a square-ish lead with an echo, drums;
//   B   a lighter verse in A minor: plucked arpeggios, a flute-like lead, a half-time beat;
//   A'  the theme again, fuller: the lead in thirds and doubled an octave down, octave eighths in
//       the bass, sixteenth hats, a crash at its top;
//   C   a bridge that drops the drums for four bars under a wide pad and long notes, then builds
//       back (kick on every beat, a snare fill) into the top of A.
//
// Every note is written into the loop modulo its length, so a note still ringing at the end of bar
// 32 carries on at the start of bar 1: the loop has no seam.
#include <vector>

#include "tools/soundgen/modal.hpp"
#include "tools/soundgen/recipes.hpp"

namespace soundgen {

namespace {

constexpr int kBarsPerSection = 8;
constexpr int kSections = 4;
constexpr int kBars = kBarsPerSection * kSections;
constexpr int kBeatsPerBar = 4;
constexpr double kBeatsPerSecond = 2.0;

enum class Section { A, B, AAgain, Bridge };

Section sectionOf(int bar) {
  return static_cast<Section>(bar / kBarsPerSection);
}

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

// The theme (sections A and A'), from beat 0 of its section.
const std::vector<Note>& theme() {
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
                                          // G7, leading on
                                          {28, 0.5, 83},
                                          {28.5, 0.5, 81},
                                          {29, 1, 79},
                                          {30, 0.5, 77},
                                          {30.5, 0.5, 74},
                                          {31, 1, 71}};
  return notes;
}

// Section B's tune: longer notes, lower, ending on D to lead back into the theme.
const std::vector<Note>& verse() {
  static const std::vector<Note> notes = {// Am
                                          {0, 1.5, 69},
                                          {1.5, 0.5, 72},
                                          {2, 1, 76},
                                          {3, 1, 74},
                                          // F
                                          {4, 1.5, 72},
                                          {5.5, 0.5, 69},
                                          {6, 2, 65},
                                          // C
                                          {8, 1, 67},
                                          {9, 0.5, 72},
                                          {9.5, 0.5, 74},
                                          {10, 1, 76},
                                          {11, 1, 79},
                                          // G
                                          {12, 2, 74},
                                          {14, 1, 71},
                                          {15, 1, 67},
                                          // Am
                                          {16, 1, 69},
                                          {17, 0.5, 72},
                                          {17.5, 0.5, 76},
                                          {18, 1, 81},
                                          {19, 1, 79},
                                          // F
                                          {20, 1, 77},
                                          {21, 0.5, 76},
                                          {21.5, 0.5, 74},
                                          {22, 2, 72},
                                          // Dm
                                          {24, 1, 74},
                                          {25, 1, 77},
                                          {26, 1, 81},
                                          {27, 1, 77},
                                          // G
                                          {28, 1, 79},
                                          {29, 1, 74},
                                          {30, 1, 71},
                                          {31, 1, 74}};
  return notes;
}

// The bridge: four bars of long notes over the pad, then a climbing line back to the theme.
const std::vector<Note>& bridge() {
  static const std::vector<Note> notes = {// F, G, Em, Am: held
                                          {0, 3, 77},
                                          {3, 1, 76},
                                          {4, 3, 74},
                                          {7, 1, 71},
                                          {8, 3, 71},
                                          {11, 1, 72},
                                          {12, 4, 76},
                                          // F, G: climbing
                                          {16, 1, 77},
                                          {17, 1, 81},
                                          {18, 2, 84},
                                          {20, 1, 83},
                                          {21, 1, 79},
                                          {22, 2, 74},
                                          // Dm, G7: into the top of the theme
                                          {24, 1, 77},
                                          {25, 1, 81},
                                          {26, 1, 86},
                                          {27, 1, 84},
                                          {28, 1, 83},
                                          {29, 1, 79},
                                          {30, 1, 77},
                                          {31, 1, 74}};
  return notes;
}

// The note a third above in C major (two steps up the scale): the theme's harmony when it returns.
int thirdAbove(int midi) {
  static const int kScale[] = {0, 2, 4, 5, 7, 9, 11};
  const int octave = midi / 12, pitch = midi % 12;
  int degree = 0;
  while (degree < 6 && kScale[degree + 1] <= pitch) ++degree;
  const int up = degree + 2;
  return (octave + up / 7) * 12 + kScale[up % 7];
}

struct Chord {
  int root;  // bass note
  std::vector<int> voicing;
};

const std::vector<Chord>& chords() {
  const Chord C{36, {60, 64, 67}}, G{43, {59, 62, 67}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}},
      G7{43, {59, 62, 65, 67}}, Dm{38, {57, 62, 65}}, Em{40, {59, 64, 67}};
  static const std::vector<Chord> bars = {
      C,  G, Am, F,  C,  G, F,  G7,  // A
      Am, F, C,  G,  Am, F, Dm, G,   // B
      C,  G, Am, F,  C,  G, F,  G7,  // A'
      F,  G, Em, Am, F,  G, Dm, G7,  // bridge
  };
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

Buffer crash(int fs, Prng& rng) {
  Buffer b = silence(1.6, fs);
  addNoiseBurst(b, fs, 0.0, 0.45, 4000, 10500, 1.0, rng);
  addNoiseBurst(b, fs, 0.0, 0.08, 2500, 7000, 0.5, rng);
  fadeEnds(b, fs, 0.0, 0.3);
  return b;
}

}  // namespace

Buffer renderMusic(int fs) {
  const double totalBeats = kBars * kBeatsPerBar;
  const auto length = static_cast<std::size_t>(totalBeats / kBeatsPerSecond * fs + 0.5);
  const double sectionBeats = kBarsPerSection * kBeatsPerBar;
  Prng rng(0x5ca1e);

  const std::vector<Partial> bassTone = {{1, 1.0}, {2, 0.55}, {3, 0.3}, {4, 0.16}, {5, 0.08}};
  const std::vector<Partial> stabTone = {{1, 1.0}, {2, 0.5}, {3, 0.3}, {4, 0.15}, {6, 0.05}};
  const std::vector<Partial> padTone = {{1, 1.0}, {2, 0.25}, {3, 0.08}};
  const std::vector<Partial> leadTone = {{1, 1.0}, {2, 0.3}, {3, 0.42}, {4, 0.12}, {5, 0.22}, {7, 0.1}, {9, 0.05}};
  const std::vector<Partial> fluteTone = {{1, 1.0}, {2, 0.18}, {3, 0.06}};
  const std::vector<Partial> pluckTone = {{1, 1.0}, {2, 0.6}, {3, 0.35}, {4, 0.2}, {5, 0.1}};
  const Envelope bassEnv{0.005, 0.18, 0.55, 0.04};
  const Envelope longBassEnv{0.01, 0.5, 0.6, 0.08};
  const Envelope stabEnv{0.003, 0.07, 0.2, 0.05};
  const Envelope padEnv{0.25, 0.5, 0.8, 0.3};
  const Envelope leadEnv{0.008, 0.12, 0.7, 0.07};
  const Envelope fluteEnv{0.04, 0.3, 0.75, 0.12};
  const Envelope pluckEnv{0.002, 0.09, 0.0, 0.03};

  Loop bass(length, fs), harmony(length, fs), lead(length, fs), drums(length, fs);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = chords()[static_cast<std::size_t>(bar)];
    const Section section = sectionOf(bar);
    const int inSection = bar % kBarsPerSection;
    const double b0 = bar * kBeatsPerBar;
    const bool quietBridge = section == Section::Bridge && inSection < 4;

    // Bass: the bouncing line of the theme, driving octave eighths when it comes back, long roots and
    // fifths in the verse and the quiet bridge.
    if (section == Section::AAgain) {
      for (int e = 0; e < 8; ++e) bass.note({b0 + 0.5 * e, 0.36, c.root + (e % 2 ? 12 : 0)}, 0.26, bassTone, bassEnv);
    } else if (section == Section::A || (section == Section::Bridge && !quietBridge)) {
      const Note line[] = {{b0, 0.75, c.root},
                           {b0 + 1.5, 0.4, c.root + 12},
                           {b0 + 2, 0.75, c.root},
                           {b0 + 3, 0.45, c.root + 7},
                           {b0 + 3.5, 0.4, c.root + 12}};
      for (const Note& n : line) bass.note(n, 0.28, bassTone, bassEnv);
    } else {
      bass.note({b0, 1.8, c.root}, 0.26, bassTone, longBassEnv);
      bass.note({b0 + 2, 1.8, c.root + 7}, 0.22, bassTone, longBassEnv);
    }

    // Chords: off-beat stabs in the theme and the bridge's build; plucked eighth-note arpeggios in
    // the verse and the quiet bridge; the pad everywhere, loudest where the drums rest.
    if (section == Section::A || section == Section::AAgain || (section == Section::Bridge && inSection >= 6)) {
      for (int beat = 0; beat < kBeatsPerBar; ++beat)
        for (int m : c.voicing) harmony.note({b0 + beat + 0.5, 0.22, m}, 0.14, stabTone, stabEnv);
    } else {
      const std::size_t voices = c.voicing.size();
      for (int e = 0; e < 8; ++e) {
        // Up the chord and an octave above, then back down.
        const int step = e < 4 ? e : 7 - e;
        const int m = c.voicing[static_cast<std::size_t>(step) % voices] + (step >= static_cast<int>(voices) ? 12 : 0);
        harmony.note({b0 + 0.5 * e, 0.4, m + 12}, 0.1, pluckTone, pluckEnv);
      }
    }
    const double padGain = quietBridge ? 0.13 : section == Section::B ? 0.09 : 0.06;
    for (int m : c.voicing) harmony.note({b0, 3.7, m}, padGain, padTone, padEnv);
    if (quietBridge) harmony.note({b0, 3.7, c.root + 24}, padGain, padTone, padEnv);
  }

  // Melodies: the theme's square-ish lead (doubled an octave down in A'), the verse's flute, and the
  // bridge on the lead again, softer while the drums rest.
  for (const Note& n : theme()) {
    lead.note({n.beat, n.beats * 0.85, n.midi}, 0.3, leadTone, leadEnv, 0.005);
    const Note again{n.beat + 2 * sectionBeats, n.beats * 0.85, n.midi};
    lead.note(again, 0.3, leadTone, leadEnv, 0.005);
    lead.note({again.beat, again.beats, again.midi - 12}, 0.12, fluteTone, fluteEnv);
    lead.note({again.beat, again.beats * 0.85, thirdAbove(again.midi)}, 0.17, leadTone, leadEnv, 0.005);
  }
  for (const Note& n : verse())
    lead.note({n.beat + sectionBeats, n.beats * 0.9, n.midi}, 0.32, fluteTone, fluteEnv, 0.008);
  for (const Note& n : bridge()) {
    const bool soft = n.beat < 4 * kBeatsPerBar;
    lead.note({n.beat + 3 * sectionBeats, n.beats * 0.9, n.midi}, soft ? 0.22 : 0.3, soft ? fluteTone : leadTone,
              soft ? fluteEnv : leadEnv, 0.006);
  }

  // A dotted-eighth echo on the lead, taken around the loop so it wraps as well.
  Buffer echoed = lead.samples;
  const std::size_t delay = lead.at(0.75);
  for (std::size_t i = 0; i < length; ++i) {
    echoed[i] += 0.28 * lead.samples[(i + length - delay) % length];
    echoed[i] += 0.08 * lead.samples[(i + 2 * length - 2 * delay) % length];
  }

  Buffer kickHit = kick(fs, rng), snareHit = snare(fs, rng), crashHit = crash(fs, rng);
  for (int bar = 0; bar < kBars; ++bar) {
    const Section section = sectionOf(bar);
    const int inSection = bar % kBarsPerSection;
    const double b0 = bar * kBeatsPerBar;
    switch (section) {
      case Section::A:
      case Section::AAgain:
        drums.hit(b0, kickHit, 0.65);
        drums.hit(b0 + 2, kickHit, 0.6);
        if (bar % 2 == 1) drums.hit(b0 + 2.5, kickHit, 0.4);
        drums.hit(b0 + 1, snareHit, 0.3);
        drums.hit(b0 + 3, snareHit, 0.3);
        if (section == Section::AAgain) {
          for (int s = 0; s < 16; ++s) drums.hit(b0 + 0.25 * s, hat(fs, rng), s % 4 == 2 ? 0.1 : s % 2 ? 0.035 : 0.06);
          if (inSection == 0) drums.hit(b0, crashHit, 0.16);
        } else {
          for (int e = 0; e < 8; ++e) drums.hit(b0 + 0.5 * e, hat(fs, rng), e % 2 ? 0.11 : 0.06);
        }
        if (inSection == kBarsPerSection - 1) {
          drums.hit(b0 + 3.5, snareHit, 0.2);
          drums.hit(b0 + 3.75, snareHit, 0.24);
        }
        break;
      case Section::B:
        // Half time: the snare on the third beat only.
        drums.hit(b0, kickHit, 0.55);
        if (bar % 2 == 1) drums.hit(b0 + 1.5, kickHit, 0.35);
        drums.hit(b0 + 2, snareHit, 0.26);
        for (int e = 0; e < 8; ++e) drums.hit(b0 + 0.5 * e, hat(fs, rng), e % 2 ? 0.08 : 0.045);
        if (inSection == kBarsPerSection - 1)
          for (double f : {3.0, 3.25, 3.5, 3.75}) drums.hit(b0 + f, snareHit, 0.12 + 0.04 * (f - 3.0) * 4);
        break;
      case Section::Bridge:
        if (inSection < 4) {
          // The drums rest: soft hats on the beat keep the time.
          for (int q = 0; q < 4; ++q) drums.hit(b0 + q, hat(fs, rng), 0.05);
          break;
        }
        // The build: a kick on every beat, the backbeat back, a snare fill rising into the theme.
        for (int q = 0; q < 4; ++q) drums.hit(b0 + q, kickHit, 0.5 + 0.04 * (inSection - 4));
        drums.hit(b0 + 1, snareHit, 0.26);
        drums.hit(b0 + 3, snareHit, 0.26);
        for (int e = 0; e < 8; ++e) drums.hit(b0 + 0.5 * e, hat(fs, rng), e % 2 ? 0.1 : 0.05);
        if (inSection == kBarsPerSection - 1)
          for (int s = 0; s < 8; ++s) drums.hit(b0 + 2 + 0.25 * s, snareHit, 0.1 + 0.025 * s);
        break;
    }
  }

  Buffer out(length, 0.0);
  for (std::size_t i = 0; i < length; ++i) out[i] = bass.samples[i] + harmony.samples[i] + echoed[i] + drums.samples[i];
  // Level the mix, then round off the few peaks where kick and bass meet.
  const double level = 1.25 / peak(out);
  for (double& x : out) x = dsp::softClip(x * level);
  return out;
}

}  // namespace soundgen
