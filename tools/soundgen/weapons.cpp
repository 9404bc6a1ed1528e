// The gun's shot and the bomb's explosion: noise-driven, with a pitch-falling low end for weight.
#include "tools/soundgen/modal.hpp"
#include "tools/soundgen/recipes.hpp"

namespace soundgen {

Buffer renderShot(int fs) {
  // A sharp broadband crack, the muzzle's body, a low boom and a short room tail.
  Buffer out = silence(0.5, fs);
  Prng rng(0x5407);
  addNoiseBurst(out, fs, 0.0, 0.006, 700, 12000, 1.6, rng);
  addNoiseBurst(out, fs, 0.0, 0.025, 120, 1800, 1.4, rng);
  addThump(out, fs, 0.0, 140, 55, 0.015, 0.05, 0.9);
  addNoiseBurst(out, fs, 0.004, 0.1, 400, 1600, 0.1, rng);
  // Drive it into a soft saturator: the crack gets punch without clipping.
  for (double& x : out) x = dsp::softClip(1.8 * x);
  highPass(out, 35, fs);
  fadeEnds(out, fs, 0.0002, 0.12);
  return out;
}

Buffer renderExplosion(int fs) {
  // A crack, then a roar whose brightness falls away, a sub drop and scattered crackles of debris.
  const double seconds = 1.8;
  Buffer out = silence(seconds, fs);
  Prng rng(0xb0b5);
  addNoiseBurst(out, fs, 0.0, 0.01, 500, 10000, 1.0, rng);
  addThump(out, fs, 0.0, 80, 36, 0.12, 0.3, 0.45);

  StateVariableFilter roar;
  OnePoleLowPass brown(90, fs);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / fs;
    double cutoff = 250.0 + 3000.0 * decay(t, 0.25);
    roar.tune(cutoff, 0.8, fs);
    double white = rng.bipolar();
    double n = roar.process(white).low + 3.0 * brown.process(white);
    double attack = dsp::clamp(t / 0.004, 0.0, 1.0);
    double envelope = attack * (0.75 * decay(t, 0.25) + 0.35 * decay(t, 0.8));
    out[i] += 1.3 * n * envelope;
  }
  for (int k = 0; k < 70; ++k) {
    // Debris crackles, thicker early on.
    double u = rng.uniform();
    double at = 0.03 + 0.9 * u * u;
    Buffer click = silence(0.01, fs);
    addNoiseBurst(click, fs, 0.0, 0.0012, 1500, 9000, 1.0, rng);
    addScaled(out, click, 0.25 * (1.0 - u) + 0.03, static_cast<std::size_t>(at * fs));
  }
  for (double& x : out) x = dsp::softClip(1.4 * x);
  highPass(out, 25, fs);
  fadeEnds(out, fs, 0.0002, 0.4);
  return out;
}

}  // namespace soundgen
