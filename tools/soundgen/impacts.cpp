// Contact sounds of the vehicle against scenery: each is a struck object, modelled as a short noise
// excitation ringing a set of modes whose frequencies and decays give the material.
#include "tools/soundgen/modal.hpp"
#include "tools/soundgen/recipes.hpp"

namespace soundgen {

Buffer renderStone(int fs) {
  // Rock: dense, high, quickly damped modes and almost no body: a dry "tok".
  Buffer out = silence(0.32, fs);
  Prng rng(0x5701e);
  const std::vector<Mode> rock = {{480, 0.55, 0.030},  {1130, 0.8, 0.022}, {1720, 0.6, 0.018},
                                  {2380, 0.45, 0.014}, {3150, 0.3, 0.010}, {4270, 0.18, 0.007}};
  addModes(out, fs, 0.0, rock, 1.0);
  addThump(out, fs, 0.0, 170, 110, 0.02, 0.035, 0.7);
  addNoiseBurst(out, fs, 0.0, 0.004, 600, 6000, 1.2, rng);
  // A small bounce a moment later.
  const std::vector<Mode> bounce = {{530, 0.5, 0.02}, {1240, 0.7, 0.016}, {1890, 0.5, 0.012}, {2610, 0.3, 0.009}};
  addModes(out, fs, 0.062, bounce, 0.35);
  addNoiseBurst(out, fs, 0.062, 0.003, 800, 6000, 0.4, rng);
  highPass(out, 60, fs);
  fadeEnds(out, fs, 0.0005, 0.05);
  return out;
}

Buffer renderBox(int fs) {
  // Wooden crate: lower, softer modes with a hollow box resonance, then the planks settle twice.
  Buffer out = silence(0.42, fs);
  Prng rng(0xb0c5);
  const std::vector<Mode> wood = {{165, 1.0, 0.075},  {312, 0.7, 0.055},  {523, 0.55, 0.04},
                                  {871, 0.35, 0.028}, {1348, 0.2, 0.018}, {2050, 0.1, 0.01}};
  addModes(out, fs, 0.0, wood, 1.0);
  addThump(out, fs, 0.0, 140, 85, 0.03, 0.06, 0.9);
  addNoiseBurst(out, fs, 0.0, 0.008, 200, 2200, 1.1, rng);
  const std::vector<Mode> settle = {{190, 0.8, 0.05}, {355, 0.6, 0.04}, {610, 0.4, 0.03}, {990, 0.25, 0.02}};
  addModes(out, fs, 0.072, settle, 0.35);
  addNoiseBurst(out, fs, 0.072, 0.006, 200, 2000, 0.35, rng);
  addModes(out, fs, 0.131, settle, 0.15);
  addNoiseBurst(out, fs, 0.131, 0.005, 200, 2000, 0.15, rng);
  highPass(out, 50, fs);
  fadeEnds(out, fs, 0.0005, 0.06);
  return out;
}

Buffer renderCarHit(int fs) {
  // Metal crash: a burst of crumpling hits, each ringing sheet-metal partials, over a grinding noise
  // band, with a low body thump and a few loose bits tinkling afterwards.
  Buffer out = silence(0.9, fs);
  Prng rng(0xca4417);
  std::vector<Mode> sheet;
  for (int i = 0; i < 18; ++i) {
    double hz = 230.0 * dsp::semitoneRatio(rng.uniform() * 52.0);  // 230 Hz .. ~4.6 kHz
    double tau = 0.07 + 0.28 * rng.uniform() * (1.0 - hz / 6000.0);
    sheet.push_back({hz, 0.3 + 0.7 * rng.uniform(), tau});
  }
  const double hits[] = {0.0, 0.013, 0.031, 0.054, 0.088, 0.14};
  const double strengths[] = {1.0, 0.7, 0.8, 0.5, 0.4, 0.2};
  for (int h = 0; h < 6; ++h) {
    addModes(out, fs, hits[h], sheet, 0.25 * strengths[h]);
    addNoiseBurst(out, fs, hits[h], 0.035, 900, 7000, 0.9 * strengths[h], rng);
  }
  addNoiseBurst(out, fs, 0.0, 0.12, 1500, 5000, 0.25, rng);  // the grinding crunch
  addThump(out, fs, 0.0, 120, 60, 0.03, 0.09, 1.0);
  for (int i = 0; i < 5; ++i) {
    double at = 0.16 + 0.45 * rng.uniform();
    double hz = 3500.0 + 3000.0 * rng.uniform();
    addModes(out, fs, at, {{hz, 1.0, 0.03}, {hz * 1.47, 0.6, 0.02}}, 0.06);
  }
  highPass(out, 40, fs);
  fadeEnds(out, fs, 0.0005, 0.15);
  return out;
}

Buffer renderBulk(int fs) {
  // Heavy dull thump: a big soft mass; a low falling sine and muffled noise, nothing bright.
  Buffer out = silence(0.5, fs);
  Prng rng(0xb01c);
  addThump(out, fs, 0.0, 100, 46, 0.06, 0.13, 1.0);
  addModes(out, fs, 0.0, {{182, 0.35, 0.05}, {265, 0.2, 0.035}}, 1.0);
  addNoiseBurst(out, fs, 0.0, 0.03, 40, 300, 2.0, rng);
  OnePoleLowPass muffle1(700, fs), muffle2(700, fs);
  for (double& x : out) x = muffle2.process(muffle1.process(x));
  highPass(out, 25, fs);
  fadeEnds(out, fs, 0.003, 0.08);
  return out;
}

Buffer renderContainer(int fs) {
  // A big hollow steel box: low modes in close pairs (so they beat) that ring long, a short clang
  // above them and a sub thump of the air inside.
  Buffer out = silence(1.4, fs);
  Prng rng(0xc0a7);
  const std::vector<Mode> shell = {{61.0, 0.9, 0.65},    {64.3, 0.8, 0.6},   {97.0, 0.8, 0.55},   {99.5, 0.5, 0.5},
                                   {141.0, 0.7, 0.45},   {188.0, 0.6, 0.4},  {244.0, 0.55, 0.35}, {318.0, 0.45, 0.28},
                                   {411.0, 0.35, 0.22},  {533.0, 0.3, 0.17}, {792.0, 0.2, 0.11},  {1243.0, 0.12, 0.07},
                                   {1911.0, 0.08, 0.045}};
  addModes(out, fs, 0.0, shell, 0.5);
  addThump(out, fs, 0.0, 75, 42, 0.05, 0.18, 1.0);
  addNoiseBurst(out, fs, 0.0, 0.015, 700, 3500, 0.8, rng);
  addNoiseBurst(out, fs, 0.0, 0.08, 80, 600, 0.8, rng);
  highPass(out, 30, fs);
  fadeEnds(out, fs, 0.0005, 0.35);
  return out;
}

}  // namespace soundgen
