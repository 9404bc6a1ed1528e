#pragma once
// A small source-filter voice: a band-limited glottal buzz (harmonics summed up to the Nyquist limit)
// shaped by a cascade of four formant resonators. Pitch, loudness and vowel follow control curves, so
// one synthesiser gives every yelp, cry and "ouch" of the game.
#include <cstdint>
#include <vector>

#include "tools/soundgen/dsp.hpp"

namespace soundgen {

struct Formants {
  double f1, f2, f3, f4;
};

// Adult formant frequencies of the vowels the cries use; a voice scales them for its size.
namespace vowel {
inline constexpr Formants kA{730, 1090, 2440, 3400};   // "ah"
inline constexpr Formants kAe{660, 1720, 2410, 3400};  // "a" as in "cat"
inline constexpr Formants kE{530, 1840, 2480, 3500};   // "eh"
inline constexpr Formants kI{300, 2250, 3000, 3700};   // "ee"
inline constexpr Formants kO{570, 840, 2410, 3300};    // "aw"
inline constexpr Formants kU{320, 870, 2240, 3300};    // "oo"
inline constexpr Formants kUh{640, 1190, 2390, 3400};  // "uh"
}  // namespace vowel

// A control value over the clip: `at` is the fraction 0..1 of its length; values ease between points.
struct CurvePoint {
  double at;
  double value;
};

struct VowelPoint {
  double at;
  Formants formants;
};

struct VoiceShape {
  double seconds = 0.5;
  std::vector<CurvePoint> pitchHz;
  std::vector<CurvePoint> loudness;
  std::vector<VowelPoint> vowels;
  double formantScale = 1.0;  // > 1: a smaller, cartoonier throat
  double brightness = 0.985;  // per-harmonic roll-off of the buzz; nearer 1 is brighter
  double vibratoHz = 6.0;
  double vibratoDepth = 0.01;  // fraction of the pitch
  double jitter = 0.01;        // slow random pitch wander, fraction of the pitch
  double breath = 0.04;        // aspiration noise mixed into the buzz
  double roughness = 0.0;      // subharmonic growl, 0..1
  std::uint64_t seed = 1;
};

Buffer sing(const VoiceShape& shape, int sampleRate);

// Evaluates a curve at fraction t.
double curveAt(const std::vector<CurvePoint>& curve, double t);

}  // namespace soundgen
