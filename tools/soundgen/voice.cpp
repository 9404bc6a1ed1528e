/*
 * Builds a clip sample by sample from the curves in a shape. The pitch curve, vibrato and drift
 * set a frequency that advances a phase counted in cycles; harmonics of that phase plus breath
 * noise pass through four resonators in series, and loudness scales the result. Phases, random
 * generator and filters carry state between samples, so samples must be made in order.
 */
#include "tools/soundgen/voice.hpp"

namespace soundgen {

namespace {

// Points must be in rising `at` order. The end values hold outside them, and an empty curve gives
// zeros. Two points at the same `at` make a step: t equal to it still takes the earlier one.
template <class Point, class Value, class Get>
Value ease(const std::vector<Point>& points, double t, Get get) {
  if (points.empty()) return Value{};
  if (t <= points.front().at) return get(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (t <= points[i].at) {
      double span = points[i].at - points[i - 1].at;
      double u = span > 0 ? dsp::smooth((t - points[i - 1].at) / span) : 1.0;
      return get(points[i - 1]) * (1.0 - u) + get(points[i]) * u;
    }
  }
  return get(points.back());
}

struct FormantVector {
  double f[4];
  FormantVector operator*(double s) const { return {{f[0] * s, f[1] * s, f[2] * s, f[3] * s}}; }
  FormantVector operator+(const FormantVector& o) const {
    return {{f[0] + o.f[0], f[1] + o.f[1], f[2] + o.f[2], f[3] + o.f[3]}};
  }
};

}  // namespace

double curveAt(const std::vector<CurvePoint>& curve, double t) {
  return ease<CurvePoint, double>(curve, t, [](const CurvePoint& p) { return p.value; });
}

Buffer sing(const VoiceShape& shape, int fs) {
  Buffer out = silence(shape.seconds, fs);
  Prng rng(shape.seed);
  OnePoleLowPass wander(12.0, fs);
  Resonator formant[4];
  const double baseBandwidth[4] = {80, 100, 150, 220};
  double phase = 0;
  double vibratoPhase = 0;

  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / fs;
    double u = t / shape.seconds;
    double f0 = curveAt(shape.pitchHz, u);
    double vibratoRamp = dsp::smooth(t / 0.15);
    vibratoPhase += shape.vibratoHz / fs;
    double wobble = shape.vibratoDepth * vibratoRamp * dsp::sinCycles(vibratoPhase);
    // Drawn even when jitter is 0, so changing jitter leaves the breath noise of a seed unaltered.
    double drift = shape.jitter * 8.0 * wander.process(rng.bipolar());
    f0 *= 1.0 + wobble + drift;
    phase += f0 / fs;

    // The buzz: harmonics k = 1..K by the Chebyshev recurrence sin(kx) = 2cos(x)sin((k-1)x) - sin((k-2)x),
    // faded out just below Nyquist so the glide never aliases.
    double s1 = dsp::sinCycles(phase);
    double twoCos = 2.0 * dsp::cosCycles(phase);
    double sk = s1, skPrev = 0;
    double weight = 1.0;
    double buzz = 0;
    for (int k = 1; k * f0 < 0.47 * fs && k < 400; ++k) {
      double hz = k * f0;
      // At 48000 Hz a harmonic is at full strength up to 20160 Hz and gone at 22560 Hz, so a
      // rising pitch loses its top harmonics without clicks.
      double edge = dsp::clamp((0.47 * fs - hz) / (0.05 * fs), 0.0, 1.0);
      buzz += weight * edge * sk / k;
      double next = twoCos * sk - skPrev;
      skPrev = sk;
      sk = next;
      weight *= shape.brightness;
    }
    if (shape.roughness > 0) buzz *= 1.0 + shape.roughness * dsp::sinCycles(phase * 0.5);
    double excitation = buzz + shape.breath * rng.bipolar() * 3.0;

    // Retuning every 16 samples saves work; i = 0 is included, so the filters are tuned before
    // their first use.
    if (i % 16 == 0) {
      FormantVector v = ease<VowelPoint, FormantVector>(shape.vowels, u, [](const VowelPoint& p) {
        return FormantVector{{p.formants.f1, p.formants.f2, p.formants.f3, p.formants.f4}};
      });
      double widen = 1.0 + f0 / 500.0;  // a high voice has only sparse harmonics to catch: open up
      for (int k = 0; k < 4; ++k) {
        double centre = dsp::clamp(v.f[k] * shape.formantScale, 100.0, 0.42 * fs);
        formant[k].tuneLowPass(centre, baseBandwidth[k] * widen, fs);
      }
    }
    double y = excitation;
    for (Resonator& r : formant) y = r.process(y);
    out[i] = y * curveAt(shape.loudness, u);
  }
  highPass(out, 80, fs);
  return out;
}

}  // namespace soundgen
