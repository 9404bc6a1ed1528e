// The sound generator: every clip the game plays exists, is deterministic, clean at its edges and
// seams, and the committed files in content/sounds are exactly what the generator makes today.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/soundgen/catalogue.hpp"
#include "tools/soundgen/dsp.hpp"
#include "tools/soundgen/wav_writer.hpp"

namespace soundgen {
namespace {

namespace fs = std::filesystem;

// The clips the game's content refers to.
const std::vector<std::string> kGameClips = {"engine",  "stone",     "box",     "carhit",    "bulk",    "container",
                                             "win",     "button",    "scream0", "scream1",   "scream2", "scream3",
                                             "scream4", "scream5",   "scream6", "scream7",   "scream8", "deathcry",
                                             "shot",    "explosion", "coin",    "drivercry", "music"};

// Synthesising is the slow part: do it once for the whole suite.
const std::map<std::string, Clip>& allClips() {
  static const std::map<std::string, Clip> clips = [] {
    std::map<std::string, Clip> m;
    for (const ClipRecipe& r : catalogue()) m.emplace(r.name, synthesise(r));
    return m;
  }();
  return clips;
}

const Clip& clip(const std::string& name) {
  return allClips().at(name);
}

double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  double e = 0;
  for (std::size_t i = from; i < to; ++i) e += static_cast<double>(s[i]) * s[i];
  return std::sqrt(e / static_cast<double>(to - from)) / 32768.0;
}

// The 99th percentile of |s[i+1] - s[i]| (order 1) or |s[i+1] - 2 s[i] + s[i-1]| (order 2) inside the clip.
double typicalStep(const std::vector<std::int16_t>& s, int order) {
  std::vector<double> steps;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    double d =
        order == 1 ? static_cast<double>(s[i + 1]) - s[i] : static_cast<double>(s[i + 1]) - 2.0 * s[i] + s[i - 1];
    steps.push_back(std::fabs(d));
  }
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
  return steps[steps.size() * 99 / 100];
}

std::vector<std::uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundgenCatalogue, HoldsExactlyTheClipsTheGamePlays) {
  std::set<std::string> made;
  for (const ClipRecipe& r : catalogue()) EXPECT_TRUE(made.insert(r.name).second) << "twice: " << r.name;
  EXPECT_EQ(made, std::set<std::string>(kGameClips.begin(), kGameClips.end()));
  EXPECT_FALSE(synthesise("no-such-clip").has_value());
}

TEST(SoundgenCatalogue, SynthesisIsDeterministic) {
  for (const ClipRecipe& r : catalogue()) {
    EXPECT_EQ(encodeWav(synthesise(r)), encodeWav(clip(r.name))) << r.name;
  }
}

TEST(SoundgenClips, AreLoudButNeverClip) {
  for (const auto& [name, c] : allClips()) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(c.samples.empty());
    int loudest = 0;
    int nearFull = 0;
    for (std::int16_t s : c.samples) {
      loudest = std::max(loudest, std::abs(static_cast<int>(s)));
      if (std::abs(static_cast<int>(s)) >= 32700) ++nearFull;
    }
    EXPECT_EQ(nearFull, 0);
    EXPECT_GE(loudest, 32767 * 0.5);
    EXPECT_GT(rms(c.samples, 0, c.samples.size()), 0.03);
  }
}

TEST(SoundgenClips, OneShotsStartAndEndAtRest) {
  for (const auto& [name, c] : allClips()) {
    if (c.loop) continue;
    SCOPED_TRACE(name);
    EXPECT_LE(std::abs(c.samples.front()), 330);
    EXPECT_LE(std::abs(c.samples.back()), 330);
  }
}

TEST(SoundgenClips, LoopsJoinWithoutAClick) {
  for (const std::string name : {"engine", "music"}) {
    SCOPED_TRACE(name);
    const Clip& c = clip(name);
    ASSERT_TRUE(c.loop);
    const auto& s = c.samples;
    std::size_t n = s.size();
    // The step from the last sample to the first must look like any ordinary step inside the clip.
    double seamStep = std::fabs(static_cast<double>(s[0]) - s[n - 1]);
    double seamBend = std::fabs(static_cast<double>(s[0]) - 2.0 * s[n - 1] + s[n - 2]);
    EXPECT_LE(seamStep, typicalStep(s, 1));
    EXPECT_LE(seamBend, typicalStep(s, 2));
    // And the loudness must carry across: no fade at either end, no hole anywhere.
    std::size_t window = static_cast<std::size_t>(c.sampleRate) / 20;
    double whole = rms(s, 0, n);
    for (std::size_t from = 0; from + window <= n; from += window)
      EXPECT_GT(rms(s, from, from + window), 0.2 * whole) << "quiet window at sample " << from;
  }
}

TEST(SoundgenClips, EngineStillFlowsWhenRestartedEveryFrame) {
  // While a pedal is held the game restarts the engine clip each frame (1/60 s); its first frame then
  // repeats, so its end must meet its start.
  const Clip& c = clip("engine");
  std::size_t frame = static_cast<std::size_t>(c.sampleRate / 60);
  double step = std::fabs(static_cast<double>(c.samples[0]) - c.samples[frame - 1]);
  EXPECT_LE(step, typicalStep(c.samples, 1));
}

TEST(SoundgenClips, LengthsSuitTheirUse) {
  struct Expect {
    std::string name;
    double minSeconds, maxSeconds;
  };
  const std::vector<Expect> table = {{"button", 0.03, 0.08}, {"engine", 0.9, 1.1},   {"win", 1.2, 1.8},
                                     {"music", 60.0, 80.0},  {"coin", 0.2, 0.6},     {"shot", 0.2, 0.7},
                                     {"deathcry", 0.8, 1.6}, {"explosion", 0.8, 2.2}};
  for (const Expect& e : table) {
    SCOPED_TRACE(e.name);
    EXPECT_GE(clip(e.name).seconds(), e.minSeconds);
    EXPECT_LE(clip(e.name).seconds(), e.maxSeconds);
  }
  for (const auto& [name, c] : allClips()) {
    if (name.rfind("scream", 0) == 0) {
      EXPECT_LE(c.seconds(), 0.8) << name;
    }
  }
}

// Normalised correlation of two equally long stretches of samples: 1 for the same music.
double similarity(const std::vector<std::int16_t>& s, std::size_t a, std::size_t b, std::size_t length) {
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const double x = s[a + i], y = s[b + i];
    ab += x * y;
    aa += x * x;
    bb += y * y;
  }
  return ab / std::sqrt(aa * bb);
}

TEST(SoundgenClips, MusicIsAPieceInSectionsNotAShortLoopRepeated) {
  // A level lasts up to a minute: the music must not come round again within it, and its four
  // sixteen-second quarters (theme, verse, theme again, bridge) must each be music of their own.
  const Clip& c = clip("music");
  ASSERT_GE(c.seconds(), 60.0);
  const std::size_t quarter = c.samples.size() / 4;
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = i + 1; j < 4; ++j)
      EXPECT_LT(similarity(c.samples, i * quarter, j * quarter, quarter), 0.9)
          << "quarters " << i + 1 << " and " << j + 1 << " are nearly the same";
  // The shorter repeats a loop of a few bars would have: a half or a quarter later, it sounds
  // different (a two-bar groove repeated would not).
  for (std::size_t lag : {quarter / 2, quarter})
    EXPECT_LT(similarity(c.samples, 0, lag, c.samples.size() - lag), 0.9) << "a repeat after " << lag << " samples";
}

TEST(SoundgenClips, ScreamsAreNineDifferentVoices) {
  std::set<std::vector<std::int16_t>> distinct;
  std::set<std::size_t> lengths;
  for (int i = 0; i < 9; ++i) {
    const Clip& c = clip("scream" + std::to_string(i));
    distinct.insert(c.samples);
    lengths.insert(c.samples.size());
  }
  EXPECT_EQ(distinct.size(), 9u);
  EXPECT_GE(lengths.size(), 6u);
}

TEST(SoundgenFiles, CommittedSoundsMatchTheGenerator) {
  const fs::path folder = fs::path(STICKDRIVE_CONTENT_DIR) / "sounds";
  std::uintmax_t total = 0;
  for (const ClipRecipe& r : catalogue()) {
    fs::path path = folder / (r.name + ".wav");
    ASSERT_TRUE(fs::exists(path)) << path << " is missing: run stickdrive-soundgen";
    EXPECT_TRUE(readFile(path) == encodeWav(clip(r.name)))
        << path << " differs from what the generator makes now: run stickdrive-soundgen";
    total += fs::file_size(path);
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".wav") continue;
    EXPECT_TRUE(allClips().count(entry.path().stem().string())) << entry.path() << " has no recipe";
  }
  // A minute of music at 22050 Hz is 2.8 MB of the whole; everything else is about 1.4 MB.
  EXPECT_LT(total, 5u * 1024 * 1024);
  EXPECT_LT(fs::file_size(folder / "music.wav"), 3'000'000u);
}

TEST(SoundgenWav, HeaderDescribesTheSamples) {
  Clip c{"t", 22050, false, {0, 1, -1, 32767, -32767}};
  std::vector<std::uint8_t> b = encodeWav(c);
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
  };
  ASSERT_EQ(b.size(), 44u + 10u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(u32(4), b.size() - 8);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u32(28), 22050u * 2);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(u32(40), 10u);
  EXPECT_EQ(b[50], 0xff);  // 32767 little-endian
  EXPECT_EQ(b[51], 0x7f);
  EXPECT_EQ(b[52], 0x01);  // -32767
  EXPECT_EQ(b[53], 0x80);
}

TEST(SoundgenDsp, PortableMathsMatchesTheLibrary) {
  for (double c = -3.0; c <= 3.0; c += 0.0137) EXPECT_NEAR(dsp::sinCycles(c), std::sin(dsp::kTwoPi * c), 1e-12);
  for (double x = -40.0; x <= 40.0; x += 0.173) EXPECT_NEAR(dsp::exp(x) / std::exp(x), 1.0, 1e-14);
  EXPECT_NEAR(dsp::midiHz(69), 440.0, 1e-9);
  EXPECT_NEAR(dsp::midiHz(81), 880.0, 1e-9);
}

TEST(SoundgenDsp, ResonatorPassesItsCentreAtUnitGain) {
  const int fs = 44100;
  for (double centre : {200.0, 1000.0, 5000.0}) {
    Resonator r(centre, 50.0, fs);
    double loudest = 0;
    for (int i = 0; i < fs; ++i) {
      double y = r.process(dsp::sinCycles(centre * i / fs));
      if (i > fs / 2) loudest = std::max(loudest, std::fabs(y));
    }
    EXPECT_NEAR(loudest, 1.0, 0.02) << centre;
  }
}

TEST(SoundgenPrng, SameSeedSameSequenceAndInRange) {
  Prng a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    double x = a.uniform();
    EXPECT_EQ(x, b.uniform());
    differs = differs || x != c.uniform();
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace soundgen
