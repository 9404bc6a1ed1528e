// The recording null device: events in order, voice lifetimes in real time, pause and volume state,
// and clear errors for clips that cannot be played.
#include "platform/audio/null/null_audio_device.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/audio/wav_fixture.hpp"

using namespace engine;
using namespace audio_test;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(STICKDRIVE_CONTENT_DIR) / "sounds";

// Carries the source id but leaves out the volume, so these tests check volumes through
// audibleVolume() instead. A stop has an empty clip name and therefore ends in a space.
std::string line(const AudioEvent& e) {
  return e.op + " " + std::to_string(e.source) + " " + e.label + " " + e.clip;
}

// Drives the null device directly, without an engine. Its clock moves only through update(), so
// clip lengths can be checked exactly and without waiting.
class NullDevice : public ::testing::Test {
 protected:
  NullDevice() : device(kSounds) {
    device.setListener([this](const AudioEvent& e) { events.push_back(line(e)); });
  }
  ClipId clip(const char* name) {
    auto id = device.load(name);
    EXPECT_TRUE(id.ok()) << id.error();
    // A failed load is recorded as a test failure and yields a default id, which play() refuses,
    // so the test can carry on to its own checks.
    return id.ok() ? id.value() : ClipId{};
  }
  // Runs the device for `seconds` in frames of 1/60 s.
  void run(double seconds) {
    // Rounded rather than cut off, so a product that lands a hair under a whole number loses no
    // frame: 0.1 s gives 6 frames and 1.6 s gives 96.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) device.update(1.0 / 60);
  }
  NullAudioDevice device;
  std::vector<std::string> events;
};

TEST_F(NullDevice, RecordsPlaysOneShotsAndStopsInOrder) {
  SourceId gas = device.newSource("Car/SoundGas");
  SourceId general = device.newSource("Bank/adSource");
  ASSERT_TRUE(device.play(gas, clip("engine"), 0.8f, true).ok());
  ASSERT_TRUE(device.playOneShot(general, clip("coin"), 1.0f).ok());
  ASSERT_TRUE(device.playOneShot(general, clip("box"), 0.5f).ok());
  device.stop(gas);
  device.stop(gas);   // already silent: nothing to report
  device.stop(9999);  // unknown source: ignored
  const std::string g = std::to_string(gas), a = std::to_string(general);
  // Two stops were asked for on gas and one on an unknown id, yet just one stop is listed.
  EXPECT_EQ(events,
            (std::vector<std::string>{"play " + g + " Car/SoundGas engine", "oneshot " + a + " Bank/adSource coin",
                                      "oneshot " + a + " Bank/adSource box", "stop " + g + " Car/SoundGas "}));
}

TEST_F(NullDevice, ClipsPlayForTheirLengthAndLoopsUntilStopped) {
  SourceId once = device.newSource(), looped = device.newSource(), shots = device.newSource();
  ASSERT_TRUE(device.play(once, clip("button"), 1, false).ok());  // 60 ms
  ASSERT_TRUE(device.play(looped, clip("engine"), 1, true).ok());
  ASSERT_TRUE(device.playOneShot(shots, clip("win"), 1).ok());  // 1.6 s
  EXPECT_TRUE(device.isPlaying(once));
  // 0.1 s is past the button's 60 ms but well inside the 1.6 s of the win clip.
  run(0.1);
  EXPECT_FALSE(device.isPlaying(once));
  EXPECT_TRUE(device.isPlaying(shots));
  // 1.7 s in all, just past the end of the win clip.
  run(1.6);
  EXPECT_FALSE(device.isPlaying(shots));
  // The engine clip lasts one second, so this takes the loop through about ten rounds.
  run(10);
  EXPECT_TRUE(device.isPlaying(looped));
  device.stop(looped);
  EXPECT_FALSE(device.isPlaying(looped));
}

TEST_F(NullDevice, AReleasedSourceLetsItsClipsPlayedOnceFinishAndStopsItsLoop) {
  SourceId looped = device.newSource("Bank/SoundGas"), once = device.newSource("Bank/adSource");
  ASSERT_TRUE(device.play(looped, clip("engine"), 1, true).ok());
  ASSERT_TRUE(device.play(once, clip("button"), 1, false).ok());  // 60 ms
  ASSERT_TRUE(device.playOneShot(once, clip("coin"), 1).ok());    // 0.5 s
  ASSERT_TRUE(device.playOneShot(looped, clip("box"), 1).ok());   // a one-shot beside the loop
  events.clear();
  // This source holds both a loop and a one-shot. The loop is cut and reported, while the box clip
  // goes on without an owner.
  device.releaseSourceLettingClipsFinish(looped);
  device.releaseSourceLettingClipsFinish(once);
  device.releaseSourceLettingClipsFinish(once);  // already gone: nothing
  EXPECT_EQ(events, std::vector<std::string>{"stop " + std::to_string(looped) + " Bank/SoundGas "})
      << "only the loop was cut";
  EXPECT_FALSE(device.isPlaying(once)) << "a released source is no longer anyone's";
  // The id is dead for new sounds even while clips started through it are still heard.
  EXPECT_FALSE(device.playOneShot(once, clip("coin"), 1).ok());
  EXPECT_EQ(device.secondsLeft("engine"), 0.0);
  // No update has run since play(), so the full length must remain; the release itself takes
  // nothing off.
  EXPECT_DOUBLE_EQ(device.secondsLeft("button"), device.clipInfo(clip("button"))->seconds());
  run(0.1);
  // A clip that no voice is playing counts as having zero seconds left.
  EXPECT_EQ(device.secondsLeft("button"), 0.0);
  EXPECT_GT(device.secondsLeft("coin"), 0.0);
  EXPECT_EQ(device.playingClips().size(), 2u);  // coin and box
  // 0.6 s since the start, past the coin's 0.5 s; the box clip has to be over by then too.
  run(0.5);
  EXPECT_TRUE(device.playingClips().empty());
}

// With the sound switched off, clips asked for are held; a released source does not carry them on,
// or they would all sound at once when the sound comes back, in some later scene.
TEST_F(NullDevice, AReleasedSourceDropsTheClipsThePauseHolds) {
  SourceId s = device.newSource("Bank/adSource");
  device.setPaused(true);
  // Three voices pile up on one source during the pause, yet the release below reports a single
  // stop for the source.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(device.playOneShot(s, clip("shot"), 1).ok());
  events.clear();
  device.releaseSourceLettingClipsFinish(s);
  EXPECT_EQ(events, std::vector<std::string>{"stop " + std::to_string(s) + " Bank/adSource "});
  device.setPaused(false);
  EXPECT_TRUE(device.playingClips().empty());
}

TEST_F(NullDevice, PlayRestartsTheMainSound) {
  SourceId s = device.newSource();
  ASSERT_TRUE(device.play(s, clip("coin"), 1, false).ok());  // 0.5 s
  run(0.4);
  // Without a restart the coin would end 0.1 s into the next run. Restarted, it is at 0.4 s after
  // that run and over after the 0.2 s that follow.
  ASSERT_TRUE(device.play(s, clip("coin"), 1, false).ok());  // from the start again
  run(0.4);
  EXPECT_TRUE(device.isPlaying(s));
  run(0.2);
  EXPECT_FALSE(device.isPlaying(s));
}

TEST_F(NullDevice, NothingAdvancesWhilePausedAndHeldSoundsResume) {
  SourceId s = device.newSource();
  device.setPaused(true);
  ASSERT_TRUE(device.playOneShot(s, clip("coin"), 1).ok());
  // Ten times the coin's length, so only a halted clock leaves it playing.
  run(5);
  EXPECT_TRUE(device.isPlaying(s)) << "held by the pause, not dropped";
  EXPECT_EQ(device.audibleVolume(s), 0.0f);
  device.setPaused(false);
  // Slightly more than the coin's 0.5 s: it plays in full from where the pause held it.
  run(0.6);
  EXPECT_FALSE(device.isPlaying(s));
}

TEST_F(NullDevice, VolumesAreClampedAndCombined) {
  SourceId s = device.newSource();
  ASSERT_TRUE(device.play(s, clip("engine"), 0.5f, true).ok());
  EXPECT_FLOAT_EQ(device.audibleVolume(s), 0.5f);
  device.setVolume(0.5f);
  // Source volume times device volume: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(device.audibleVolume(s), 0.25f);
  device.setSourceVolume(s, 7.0f);
  // The 7.0 is limited to 1 before the device's 0.5 is applied; without the limit this would be
  // 3.5.
  EXPECT_FLOAT_EQ(device.audibleVolume(s), 0.5f);
  // NaN compares false with everything, so a plain pair of range checks would let it through. It
  // has to come out as 0, like the negative values.
  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
    device.setVolume(bad);
    EXPECT_EQ(device.volume(), 0.0f);
  }
  device.setVolume(std::numeric_limits<float>::infinity());
  EXPECT_EQ(device.volume(), 1.0f);
}

TEST_F(NullDevice, LoadingCachesClipsAndDescribesThem) {
  ClipId a = clip("engine");
  // Loading the same name again gives back the same id, so callers may load by name whenever they
  // need a clip.
  EXPECT_EQ(clip("engine"), a);
  EXPECT_NE(clip("coin"), a);
  const ClipInfo* info = device.clipInfo(a);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->name, "engine");
  EXPECT_EQ(info->sampleRate, 44100);
  EXPECT_NEAR(info->seconds(), 1.0, 1e-9);
  EXPECT_EQ(device.clipInfo(ClipId{999}), nullptr);
}

TEST_F(NullDevice, MissingOrBrokenClipsAreErrorsNamingTheFile) {
  ScratchFolder dir("null-bad");
  WavLayout truncated;
  // The header promises 1,048,576 bytes of sample data, more than the file has, which must be
  // reported as truncated.
  truncated.declaredData = 1 << 20;
  writeBytes(dir.path() / "cut.wav", wavBytes(truncated));
  writeBytes(dir.path() / "good.wav", wavBytes(WavLayout{}));
  NullAudioDevice d(dir.path());

  auto missing = d.load("nosuch");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find((dir.path() / "nosuch.wav").string()), std::string::npos) << missing.error();
  EXPECT_NE(missing.error().find("does not exist"), std::string::npos);

  auto cut = d.load("cut");
  ASSERT_FALSE(cut.ok());
  EXPECT_NE(cut.error().find("cut.wav"), std::string::npos);
  EXPECT_NE(cut.error().find("truncated"), std::string::npos);

  // Names that could lead out of the sound folder, by a parent step, an absolute path or a
  // backslash, are turned down as names, with a different message from that for a missing file.
  for (const char* bad : {"", "../sounds/engine", "/etc/passwd", "a\\b"}) {
    auto r = d.load(bad);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_NE(r.error().find("not a valid name"), std::string::npos) << r.error();
  }
  // The failure is remembered: a file appearing later does not change the answer mid-run.
  writeBytes(dir.path() / "nosuch.wav", wavBytes(WavLayout{}));
  // The file exists by now, yet the answer must be the very same error text.
  EXPECT_EQ(d.load("nosuch").error(), missing.error());
  EXPECT_TRUE(d.load("good").ok());
}

TEST_F(NullDevice, PlayingWithBadIdsIsAnErrorNotACrash) {
  SourceId s = device.newSource("Thing");
  // A default ClipId stands for no clip. The error carries the source's label, so a log reader can
  // tell which object asked.
  auto noClip = device.play(s, ClipId{}, 1, false);
  ASSERT_FALSE(noClip.ok());
  EXPECT_NE(noClip.error().find("Thing"), std::string::npos) << noClip.error();
  EXPECT_FALSE(device.playOneShot(s, ClipId{4242}, 1).ok());
  device.releaseSource(s);
  auto gone = device.play(s, clip("engine"), 1, true);
  ASSERT_FALSE(gone.ok());
  EXPECT_NE(gone.error().find("no audio source"), std::string::npos);
  EXPECT_FALSE(device.isPlaying(s));
  // Neither the refused plays nor the release of a silent source is reported.
  EXPECT_TRUE(events.empty());
}

TEST_F(NullDevice, ReleasingASourceStopsItsSounds) {
  SourceId s = device.newSource("Head");
  ASSERT_TRUE(device.play(s, clip("engine"), 1, true).ok());
  device.releaseSource(s);
  EXPECT_FALSE(device.isPlaying(s));
  // The stop still carries the label, although the source no longer exists once the call returns.
  EXPECT_EQ(events.back(), "stop " + std::to_string(s) + " Head ");
}

}  // namespace
