// The vehicle's engine: a four-cylinder motor firing 60 times a second, rendered as a one-second loop.
//
// Everything in it repeats within the loop: the firing pulses (60 per loop), the cylinder-to-cylinder
// imbalance (every 4 pulses), the rumble partials (whole hertz) and the slow wobble (2 and 3 Hz), and
// the noise is filtered circularly. So the end meets the start exactly. Because the pulse period is
// exactly one frame at 60 frames per second, and the uneven parts (cylinder imbalance, the 30 Hz
// lump) rest during the loop's first frame and the two before it, the first frame on its own is one
// whole firing cycle: a source restarted every frame still plays a steady engine, not a click train.
#include "tools/soundgen/recipes.hpp"

namespace soundgen {

Buffer renderEngine(int fs) {
  const int period = fs / 60;
  const int pulses = 60;
  const std::size_t length = static_cast<std::size_t>(period) * pulses;
  Buffer out(length, 0.0);
  Prng rng(0xe9619e);

  const double cylinderGain[4] = {1.0, 0.84, 0.95, 0.78};
  double pulseJitter[pulses];
  for (double& j : pulseJitter) j = 0.9 + 0.2 * rng.uniform();

  // Combustion noise, band-limited around the block's roar and filtered as a loop.
  Buffer roar(length);
  for (double& x : roar) x = rng.bipolar();
  OnePoleHighPass roarLow(250, fs);
  OnePoleLowPass roarHigh1(1800, fs), roarHigh2(1800, fs);
  filterCircular(roar, roarLow);
  filterCircular(roar, roarHigh1);
  filterCircular(roar, roarHigh2);

  for (std::size_t i = 0; i < length; ++i) {
    std::size_t pulse = i / static_cast<std::size_t>(period);
    double tau = static_cast<double>(i % static_cast<std::size_t>(period)) / fs;  // since this firing
    double t = static_cast<double>(i) / fs;
    double uneven = dsp::smooth((t - 1.0 / 60.0) / 0.06) * dsp::smooth((57.0 / 60.0 - t) / 0.06);
    double g = dsp::mix(1.0, cylinderGain[pulse % 4] * pulseJitter[pulse], uneven);

    double bump = tau < 0.003 ? 0.5 - 0.5 * dsp::cosCycles(tau / 0.003) : 0.0;
    double ring =
        decay(tau, 0.006) * dsp::sinCycles(180.0 * tau) + 0.5 * decay(tau, 0.003) * dsp::sinCycles(420.0 * tau);
    // The burst swells in over a millisecond, so each firing (and a restart) begins from the rumble alone.
    double burst = (1.0 - decay(tau, 0.0008)) * decay(tau, 0.004) * roar[i];
    double firing = g * (0.9 * bump + 0.8 * ring + 0.9 * burst);

    double rumble = 0.28 * uneven * dsp::sinCycles(30.0 * t) + 0.5 * dsp::sinCycles(60.0 * t) +
                    0.3 * dsp::sinCycles(120.0 * t + 0.1) + 0.14 * dsp::sinCycles(180.0 * t + 0.3) +
                    0.07 * dsp::sinCycles(240.0 * t + 0.2);
    double wobble = 1.0 + 0.06 * dsp::sinCycles(2.0 * t) + 0.04 * dsp::sinCycles(3.0 * t + 0.25);
    out[i] = wobble * (firing + rumble);
  }

  OnePoleLowPass tone1(1400, fs), tone2(1400, fs);
  filterCircular(out, tone1);
  filterCircular(out, tone2);
  for (double& x : out) x = dsp::softClip(1.5 * x);
  OnePoleHighPass dc(25, fs);
  filterCircular(out, dc);
  return out;
}

}  // namespace soundgen
