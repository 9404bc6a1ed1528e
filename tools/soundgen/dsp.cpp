/*
 * Supplies the arithmetic beneath the sound renderers: periodic and exponential functions, a
 * pseudo-random source, filters and buffer operations. The functions in dsp hold no state, while
 * the generator and the filters carry theirs from call to call, so samples must be fed in time
 * order. Tuning a filter recomputes its coefficients and leaves its memory alone, so it can be
 * retuned between samples.
 */
#include "tools/soundgen/dsp.hpp"

#include <cmath>

namespace soundgen {
namespace dsp {

double sinCycles(double cycles) {
  // Reduce to a quarter wave, where an odd polynomial up to x^17 is accurate to ~1e-12.
  double f = cycles - std::floor(cycles);
  // Folding keeps the sine unchanged: 0.7 cycles becomes -0.3 here, then -0.2 below, and all three
  // give about -0.951.
  if (f >= 0.5) f -= 1.0;
  if (f > 0.25) f = 0.5 - f;
  if (f < -0.25) f = -0.5 - f;
  double x = kTwoPi * f;
  double x2 = x * x;
  // Horner form of x (1 - x^2/3! + x^4/5! - ... + x^16/17!).
  double p = 1.0 / 355687428096000.0;
  p = -1.0 / 1307674368000.0 + x2 * p;
  p = 1.0 / 6227020800.0 + x2 * p;
  p = -1.0 / 39916800.0 + x2 * p;
  p = 1.0 / 362880.0 + x2 * p;
  p = -1.0 / 5040.0 + x2 * p;
  p = 1.0 / 120.0 + x2 * p;
  p = -1.0 / 6.0 + x2 * p;
  p = 1.0 + x2 * p;
  return x * p;
}

double cosCycles(double cycles) {
  return sinCycles(cycles + 0.25);
}

double exp(double x) {
  // At the limit of 700, k is 1010, still within the exponent range of a double, so the result
  // stays finite.
  if (x > 700.0) x = 700.0;
  if (x < -700.0) x = -700.0;
  // Split off a power of two (exact through ldexp) and sum the series of the small rest.
  constexpr double kInvLn2 = 1.44269504088896340736;
  // ln 2 is split in two: the high part has spare low bits, so k times it is exact, and the low
  // part restores the remaining digits.
  constexpr double kLn2Hi = 6.93147180369123816490e-01;
  constexpr double kLn2Lo = 1.90821492927058770002e-10;
  double k = std::floor(x * kInvLn2 + 0.5);
  double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln2/2
  double sum = 1.0;
  // Evaluated from the innermost term outwards, so no factorials or powers are needed.
  for (int n = 14; n >= 1; --n) sum = 1.0 + sum * r / static_cast<double>(n);
  return std::ldexp(sum, static_cast<int>(k));
}

double semitoneRatio(double semitones) {
  return exp(semitones * (0.69314718055994530942 / 12.0));
}

double midiHz(double note) {
  return 440.0 * semitoneRatio(note - 69.0);
}

double softClip(double x) {
  return x / std::sqrt(1.0 + x * x);
}

double clamp(double x, double lo, double hi) {
  return x < lo ? lo : (x > hi ? hi : x);
}

double mix(double a, double b, double t) {
  return a + (b - a) * t;
}

double smooth(double t) {
  t = clamp(t, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace dsp

// The increment is forced odd, which the generator needs for its full period. Both it and the
// state depend on the seed.
Prng::Prng(std::uint64_t seed) : state_(0), increment_((seed << 1u) | 1u) {
  next();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  next();
}

std::uint32_t Prng::next() {
  std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // Rotates right by the top five state bits. The mask turns a shift by 32, undefined when rot is
  // 0, into a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Prng::uniform() {
  return static_cast<double>(next()) * (1.0 / 4294967296.0);
}

double Prng::bipolar() {
  return uniform() * 2.0 - 1.0;
}

// The result stays within about 3.46 either side of zero, and each call consumes four draws, which
// shifts everything drawn afterwards.
double Prng::gaussian() {
  // Irwin-Hall with four terms: variance 4/12, rescaled to one.
  double s = uniform() + uniform() + uniform() + uniform() - 2.0;
  return s * 1.7320508075688772;
}

OnePoleLowPass::OnePoleLowPass(double cutoffHz, double sampleRate) {
  setCutoff(cutoffHz, sampleRate);
}

void OnePoleLowPass::setCutoff(double cutoffHz, double sampleRate) {
  coefficient_ = 1.0 - dsp::exp(-dsp::kTwoPi * cutoffHz / sampleRate);
}

double OnePoleLowPass::process(double x) {
  state_ += coefficient_ * (x - state_);
  return state_;
}

OnePoleHighPass::OnePoleHighPass(double cutoffHz, double sampleRate) : lowPass_(cutoffHz, sampleRate) {}

double OnePoleHighPass::process(double x) {
  return x - lowPass_.process(x);
}

Resonator::Resonator(double centreHz, double bandwidthHz, double sampleRate) {
  tune(centreHz, bandwidthHz, sampleRate);
}

// The bandwidth sets the pole radius r: a positive one keeps r below 1, so ringing dies away, and
// a narrower one rings longer.
void Resonator::setPoles(double centreHz, double bandwidthHz, double sampleRate) {
  double r = dsp::exp(-dsp::kPi * bandwidthHz / sampleRate);
  a1_ = 2.0 * r * dsp::cosCycles(centreHz / sampleRate);
  a2_ = -r * r;
}

void Resonator::tuneLowPass(double centreHz, double bandwidthHz, double sampleRate) {
  setPoles(centreHz, bandwidthHz, sampleRate);
  // At 0 Hz the feedback settles at y = gain x + (a1 + a2) y, so this gain makes y equal x.
  gain_ = 1.0 - a1_ - a2_;
}

void Resonator::tune(double centreHz, double bandwidthHz, double sampleRate) {
  setPoles(centreHz, bandwidthHz, sampleRate);
  double w = centreHz / sampleRate;  // in cycles per sample
  // Scale so the response is exactly 1 at the centre frequency.
  double re = 1.0 - a1_ * dsp::cosCycles(w) - a2_ * dsp::cosCycles(2.0 * w);
  double im = a1_ * dsp::sinCycles(w) + a2_ * dsp::sinCycles(2.0 * w);
  gain_ = std::sqrt(re * re + im * im);
}

double Resonator::process(double x) {
  double y = gain_ * x + a1_ * y1_ + a2_ * y2_;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void StateVariableFilter::tune(double cutoffHz, double resonance, double sampleRate) {
  // The tangent below grows without bound at half the sample rate, so the ratio stops at 0.45.
  double f = dsp::clamp(cutoffHz / sampleRate, 1e-5, 0.45);
  g_ = dsp::sinCycles(f * 0.5) / dsp::cosCycles(f * 0.5);  // tan(pi f / fs)
  k_ = 1.0 / dsp::clamp(resonance, 0.3, 30.0);
  a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

// ic1_ and ic2_ are the memories of the two integrators. Both outputs must be solved from the old
// values before either is updated; the high band is what remains of the input.
StateVariableFilter::Output StateVariableFilter::process(double x) {
  double v3 = x - ic2_;
  double v1 = a1_ * ic1_ + a2_ * v3;
  double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

double decay(double t, double seconds) {
  return dsp::exp(-t / seconds);
}

Buffer silence(double seconds, int sampleRate) {
  // Adding 0.5 rounds to the nearest sample count instead of truncating.
  return Buffer(static_cast<std::size_t>(seconds * sampleRate + 0.5), 0.0);
}

// Mixes in place without growing the target: whatever would run past its end is dropped.
void addScaled(Buffer& into, const Buffer& from, double gain, std::size_t offset) {
  for (std::size_t i = 0; i < from.size() && offset + i < into.size(); ++i) into[offset + i] += gain * from[i];
}

double peak(const Buffer& b) {
  double p = 0;
  for (double x : b) p = std::fabs(x) > p ? std::fabs(x) : p;
  return p;
}

// The outermost samples are multiplied by 0. A zero-length fade skips its loop, so nothing is
// divided by zero, and on a buffer shorter than both fades together the two overlap and multiply.
void fadeEnds(Buffer& b, int sampleRate, double fadeInSeconds, double fadeOutSeconds) {
  auto in = static_cast<std::size_t>(fadeInSeconds * sampleRate);
  auto out = static_cast<std::size_t>(fadeOutSeconds * sampleRate);
  for (std::size_t i = 0; i < in && i < b.size(); ++i) b[i] *= static_cast<double>(i) / static_cast<double>(in);
  for (std::size_t i = 0; i < out && i < b.size(); ++i)
    b[b.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

// A single pass with the filter starting at rest; a loop needs filterCircular to keep its seam
// continuous.
void highPass(Buffer& b, double cutoffHz, int sampleRate) {
  OnePoleHighPass hp(cutoffHz, sampleRate);
  for (double& x : b) x = hp.process(x);
}

}  // namespace soundgen
