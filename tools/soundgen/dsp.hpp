#pragma once
// Deterministic signal-processing building blocks for the sound generator.
//
// Every function here uses only IEEE-754 +, -, *, / and sqrt (which are exactly rounded), so a clip
// synthesises to the same bytes with any compiler and C library. The library's sin/exp are avoided on
// purpose: their last bits differ between implementations.
#include <cstdint>
#include <vector>

namespace soundgen {

using Buffer = std::vector<double>;

namespace dsp {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 6.28318530717958647692;

// sin(2*pi*cycles): the phase is given in cycles, which keeps oscillators exact over long clips.
double sinCycles(double cycles);
double cosCycles(double cycles);
// e^x for x in [-700, 700] (clamped outside).
double exp(double x);
// 2^(semitones / 12): the frequency ratio of a musical interval.
double semitoneRatio(double semitones);
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiHz(double note);
// A smooth saturator: tanh-like, odd, |y| < 1.
double softClip(double x);
// Linear interpolation and clamping helpers.
double clamp(double x, double lo, double hi);
double mix(double a, double b, double t);
// Smooth 0..1 ramp (smoothstep) of t in [0, 1].
double smooth(double t);

}  // namespace dsp

// A small PCG32 generator: integer-only, the same sequence everywhere.
class Prng {
 public:
  explicit Prng(std::uint64_t seed);
  std::uint32_t next();
  // Uniform in [0, 1).
  double uniform();
  // Uniform in [-1, 1).
  double bipolar();
  // Roughly normal with unit variance (sum of uniforms).
  double gaussian();

 private:
  std::uint64_t state_;
  std::uint64_t increment_;
};

// One-pole low-pass: a gentle 6 dB/octave smoother.
class OnePoleLowPass {
 public:
  OnePoleLowPass(double cutoffHz, double sampleRate);
  void setCutoff(double cutoffHz, double sampleRate);
  double process(double x);

 private:
  double coefficient_ = 0;
  double state_ = 0;
};

// One-pole high-pass (the input minus its low-passed self): removes rumble and DC.
class OnePoleHighPass {
 public:
  OnePoleHighPass(double cutoffHz, double sampleRate);
  double process(double x);

 private:
  OnePoleLowPass lowPass_;
};

// A two-pole resonator with unit gain at its centre: the building block of modal impacts and vocal
// formants. Frequency and bandwidth may change per sample.
class Resonator {
 public:
  Resonator() = default;
  Resonator(double centreHz, double bandwidthHz, double sampleRate);
  void tune(double centreHz, double bandwidthHz, double sampleRate);
  // The same poles scaled for unit gain at 0 Hz instead: a low-pass with a resonant peak. Several in a
  // row shape a vowel (a cascade formant filter).
  void tuneLowPass(double centreHz, double bandwidthHz, double sampleRate);
  double process(double x);

 private:
  void setPoles(double centreHz, double bandwidthHz, double sampleRate);
  double gain_ = 0, a1_ = 0, a2_ = 0;
  double y1_ = 0, y2_ = 0;
};

// Topology-preserving state-variable filter (Zavalishin), stable under fast cutoff sweeps.
class StateVariableFilter {
 public:
  struct Output {
    double low, band, high;
  };
  void tune(double cutoffHz, double resonance, double sampleRate);
  Output process(double x);

 private:
  double g_ = 0, k_ = 2, a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};

// Exponential decay of `seconds` time constant, evaluated at time t (seconds since onset).
double decay(double t, double seconds);

// Buffer helpers.
Buffer silence(double seconds, int sampleRate);
void addScaled(Buffer& into, const Buffer& from, double gain, std::size_t offset = 0);
double peak(const Buffer& b);
// Linear fades at both ends, so a one-shot starts and ends at rest.
void fadeEnds(Buffer& b, int sampleRate, double fadeInSeconds, double fadeOutSeconds);
// Removes DC and sub-audible rumble.
void highPass(Buffer& b, double cutoffHz, int sampleRate);
// Filters a loop as if it repeated forever: the filter runs over the buffer twice and keeps the second
// pass, so the loop's end flows into its start without a step.
template <class Filter>
void filterCircular(Buffer& b, Filter& filter) {
  for (double x : b) (void)filter.process(x);
  for (double& x : b) x = filter.process(x);
}

}  // namespace soundgen
