// The stickmen's yelps, the falling death cry and the driver's "ouch", all from the formant voice.
#include "tools/soundgen/modal.hpp"
#include "tools/soundgen/recipes.hpp"
#include "tools/soundgen/voice.hpp"

namespace soundgen {

namespace {

using namespace vowel;

// Nine cartoon yelps: a small high voice, each with its own pitch contour and vowel glide.
VoiceShape screamShape(int index) {
  VoiceShape v;
  v.formantScale = 1.22;
  v.brightness = 0.975;
  v.breath = 0.05;
  v.jitter = 0.012;
  v.vibratoHz = 7.0;
  v.vibratoDepth = 0.02;
  v.seed = 0x5c4ea70u + static_cast<unsigned>(index);
  const std::vector<CurvePoint> swell = {{0.0, 0.0}, {0.08, 1.0}, {0.7, 0.85}, {1.0, 0.0}};
  switch (index) {
    case 0:  // "Aah!": up and over
      v.seconds = 0.45;
      v.pitchHz = {{0.0, 480}, {0.25, 760}, {0.6, 700}, {1.0, 520}};
      v.vowels = {{0.0, kA}, {1.0, kUh}};
      v.loudness = swell;
      break;
    case 1:  // "Aiee!": climbing to a squeal
      v.seconds = 0.5;
      v.pitchHz = {{0.0, 560}, {0.5, 820}, {1.0, 980}};
      v.vowels = {{0.0, kA}, {0.35, kAe}, {0.8, kI}};
      v.loudness = {{0.0, 0.0}, {0.06, 1.0}, {0.8, 0.9}, {1.0, 0.0}};
      break;
    case 2:  // "Yow!": a quick drop
      v.seconds = 0.38;
      v.pitchHz = {{0.0, 820}, {0.2, 880}, {1.0, 470}};
      v.vowels = {{0.0, kI}, {0.22, kA}, {0.75, kO}, {1.0, kU}};
      v.loudness = swell;
      break;
    case 3:  // "Wa-ah-ah": a wobbling wail
      v.seconds = 0.58;
      v.pitchHz = {{0.0, 420}, {0.3, 560}, {1.0, 430}};
      v.vibratoHz = 9.0;
      v.vibratoDepth = 0.09;
      v.vowels = {{0.0, kU}, {0.15, kA}, {1.0, kO}};
      v.loudness = {{0.0, 0.0}, {0.1, 1.0}, {0.75, 0.8}, {1.0, 0.0}};
      break;
    case 4:  // "Eek!": short and shrill
      v.seconds = 0.24;
      v.pitchHz = {{0.0, 900}, {0.3, 1120}, {1.0, 1010}};
      v.vowels = {{0.0, kE}, {1.0, kI}};
      v.vibratoDepth = 0.0;
      v.loudness = {{0.0, 0.0}, {0.1, 1.0}, {0.6, 0.9}, {1.0, 0.0}};
      break;
    case 5:  // "Oh-oh": a sinking moan
      v.seconds = 0.5;
      v.pitchHz = {{0.0, 600}, {0.35, 620}, {1.0, 360}};
      v.vowels = {{0.0, kO}, {1.0, kU}};
      v.loudness = swell;
      v.brightness = 0.965;
      break;
    case 6:  // "Wa-AH!": a low start that jumps
      v.seconds = 0.46;
      v.pitchHz = {{0.0, 360}, {0.2, 390}, {0.35, 720}, {1.0, 640}};
      v.vowels = {{0.0, kU}, {0.3, kA}, {1.0, kA}};
      v.loudness = {{0.0, 0.0}, {0.08, 0.6}, {0.35, 1.0}, {0.8, 0.85}, {1.0, 0.0}};
      break;
    case 7:  // "Ay-yi!": two syllables
      v.seconds = 0.6;
      v.pitchHz = {{0.0, 620}, {0.4, 780}, {0.5, 700}, {0.9, 900}, {1.0, 860}};
      v.vowels = {{0.0, kA}, {0.38, kI}, {0.5, kA}, {0.9, kI}};
      v.loudness = {{0.0, 0.0}, {0.06, 1.0}, {0.38, 0.85}, {0.46, 0.25}, {0.54, 1.0}, {0.85, 0.85}, {1.0, 0.0}};
      break;
    default:  // "Urgh-ah": a rough, strained yell
      v.seconds = 0.5;
      v.pitchHz = {{0.0, 430}, {0.4, 640}, {1.0, 420}};
      v.vowels = {{0.0, kUh}, {0.4, kA}, {1.0, kO}};
      v.roughness = 0.6;
      v.breath = 0.09;
      v.loudness = swell;
      break;
  }
  return v;
}

}  // namespace

Buffer renderScream(int index, int fs) {
  Buffer out = sing(screamShape(index), fs);
  fadeEnds(out, fs, 0.002, 0.03);
  return out;
}

Buffer renderDeathCry(int fs) {
  // "Aaaahhh...": a long cry that falls in pitch and darkens as the stickman drops away.
  VoiceShape v;
  v.seconds = 1.25;
  v.formantScale = 1.2;
  v.brightness = 0.978;
  v.breath = 0.06;
  v.jitter = 0.01;
  v.vibratoHz = 6.5;
  v.vibratoDepth = 0.035;
  v.pitchHz = {{0.0, 660}, {0.1, 860}, {0.25, 820}, {0.7, 420}, {1.0, 190}};
  v.vowels = {{0.0, kA}, {0.5, kA}, {0.8, kO}, {1.0, kU}};
  v.loudness = {{0.0, 0.0}, {0.05, 1.0}, {0.45, 0.9}, {0.8, 0.45}, {1.0, 0.0}};
  v.seed = 0xdea7;
  Buffer out = sing(v, fs);
  fadeEnds(out, fs, 0.002, 0.08);
  return out;
}

Buffer renderDriverCry(int fs) {
  // The driver's "ouch!": an adult "ow" that rises and falls, a brief stop, then the "ch".
  VoiceShape v;
  v.seconds = 0.32;
  v.formantScale = 1.05;
  v.brightness = 0.985;
  v.breath = 0.04;
  v.jitter = 0.015;
  v.vibratoDepth = 0.0;
  v.pitchHz = {{0.0, 240}, {0.25, 330}, {1.0, 210}};
  v.vowels = {{0.0, kA}, {0.35, kA}, {0.85, kU}, {1.0, kU}};
  v.loudness = {{0.0, 0.0}, {0.08, 1.0}, {0.6, 0.9}, {1.0, 0.0}};
  v.seed = 0x0c4;
  Buffer out = silence(0.44, fs);
  addScaled(out, sing(v, fs), 1.0);
  Prng rng(0xc4c4);
  // "t" release then "sh": a click followed by a hiss in the upper band.
  Buffer ch = silence(0.13, fs);
  addNoiseBurst(ch, fs, 0.0, 0.006, 2500, 9000, 2.0, rng);
  StateVariableFilter hiss;
  hiss.tune(3800, 1.2, fs);
  for (std::size_t i = 0; i < ch.size(); ++i) {
    double t = static_cast<double>(i) / fs;
    double envelope = dsp::smooth(t / 0.015) * dsp::smooth((0.13 - t) / 0.06);
    ch[i] += 1.2 * envelope * hiss.process(rng.bipolar()).band;
  }
  addScaled(out, ch, 1.0, static_cast<std::size_t>(0.3 * fs));
  fadeEnds(out, fs, 0.002, 0.02);
  return out;
}

}  // namespace soundgen
