// The SDL_mixer backend on SDL's dummy output (no sound card needed), and the fall-back to the null
// device when no output can be opened.
#include "platform/audio/sdl_mixer/sdl_mixer_audio_device.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/open_audio_device.hpp"
#include "platform/core/log.hpp"
#include "tests/audio/wav_fixture.hpp"
#include "tests/support/log_capture.hpp"

using namespace engine;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(STICKDRIVE_CONTENT_DIR) / "sounds";

// GoogleTest builds a new fixture for each test, so each opens its own device. The unique_ptr
// gives it up when the test ends, which matters because a second output cannot be opened beside
// it.
class SdlMixer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before opening, because SDL reads this variable when it starts its audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto opened = SdlMixerAudioDevice::open(kSounds);
    ASSERT_TRUE(opened.ok()) << opened.error();
    device = std::move(opened).value();
  }
  // A failed load marks the test as failed but lets it run on with a default ClipId; ASSERT_TRUE
  // cannot be used in a function that returns a value.
  ClipId clip(const char* name) {
    auto id = device->load(name);
    EXPECT_TRUE(id.ok()) << id.error();
    return id.ok() ? id.value() : ClipId{};
  }
  std::unique_ptr<SdlMixerAudioDevice> device;
};

TEST_F(SdlMixer, PlaysLoopsAndStopsThem) {
  SourceId gas = device->newSource("SoundGas");
  ASSERT_TRUE(device->play(gas, clip("engine"), 1, true).ok());
  EXPECT_TRUE(device->isPlaying(gas));
  // One frame of 1/60 second passes, to show that an update does not end a loop.
  device->update(1.0 / 60);
  EXPECT_TRUE(device->isPlaying(gas));
  device->stop(gas);
  EXPECT_FALSE(device->isPlaying(gas));
}

TEST_F(SdlMixer, OneShotsLayerAndStopEndsThemAll) {
  SourceId s = device->newSource();
  ASSERT_TRUE(device->play(s, clip("music"), 1, true).ok());
  ASSERT_TRUE(device->playOneShot(s, clip("win"), 1).ok());
  ASSERT_TRUE(device->playOneShot(s, clip("win"), 1).ok());
  EXPECT_TRUE(device->isPlaying(s));
  std::vector<std::string> ops;
  // The listener goes in after the three plays, so ops holds only what stop reports: one event for
  // the source, not one for each of its three sounds.
  device->setListener([&](const AudioEvent& e) { ops.push_back(e.op); });
  device->stop(s);
  EXPECT_FALSE(device->isPlaying(s));
  EXPECT_EQ(ops, std::vector<std::string>{"stop"});
}

// A source released as its scene goes: its loop's channel is halted, its one-shot's channel plays on.
TEST_F(SdlMixer, AReleasedSourcesOneShotPlaysOnAndItsLoopStops) {
  SourceId s = device->newSource("Bank");
  ASSERT_TRUE(device->play(s, clip("music"), 1, true).ok());
  ASSERT_TRUE(device->playOneShot(s, clip("win"), 1).ok());  // 1.6 s: still going at the next check
  std::vector<std::string> ops;
  device->setListener([&](const AudioEvent& e) { ops.push_back(e.op); });
  device->releaseSourceLettingClipsFinish(s);
  EXPECT_EQ(ops, std::vector<std::string>{"stop"});
  EXPECT_FALSE(device->isPlaying(s));
  // The update comes before the list is read, so the one-shot must also outlast a frame after its
  // source was released.
  device->update(1.0 / 60);
  const auto playing = device->playingClips();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_EQ(playing[0].clip, "win");
  EXPECT_FALSE(playing[0].loop);
}

// A paused device still reports a started sound as playing: isPlaying means not stopped, rather
// than audible. The device volume of 0 is read back as set, apart from the 0.7 given to the clip.
TEST_F(SdlMixer, PausedSoundsAreHeldAndVolumeIsKept) {
  SourceId s = device->newSource();
  device->setPaused(true);
  device->setVolume(0);
  ASSERT_TRUE(device->play(s, clip("music"), 0.7f, true).ok());
  EXPECT_TRUE(device->isPlaying(s));
  EXPECT_TRUE(device->paused());
  EXPECT_EQ(device->volume(), 0.0f);
  device->setPaused(false);
  device->setVolume(1);
  EXPECT_TRUE(device->isPlaying(s));
}

TEST_F(SdlMixer, GrowsChannelsWhenEveryOneIsBusy) {
  const int start = device->channelCount();
  std::vector<SourceId> sources;
  // Loops do not run out, so no channel comes free on its own. With 16 channels at the start, 24
  // sources would play and the last 8 would need new ones.
  for (int i = 0; i < start + 8; ++i) {
    sources.push_back(device->newSource());
    ASSERT_TRUE(device->play(sources.back(), clip("music"), 0.1f, true).ok()) << i;
  }
  EXPECT_GT(device->channelCount(), start);
  // Checked after the growth, so a sound that lost its channel to a later one would show up here.
  for (SourceId s : sources) EXPECT_TRUE(device->isPlaying(s));
}

TEST_F(SdlMixer, BadClipsAreErrorsNamingTheFile) {
  auto missing = device->load("no_such_sound");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("no_such_sound.wav"), std::string::npos) << missing.error();
  // This device has loaded no clip, the one attempt having failed, so the id 77 belongs to nothing
  // and play must return an error.
  EXPECT_FALSE(device->play(device->newSource(), ClipId{77}, 1, false).ok());
}

// The fixture's device already holds the output, so a second open must fail with a message that
// says why.
TEST_F(SdlMixer, OnlyOneOutputAtATime) {
  auto second = SdlMixerAudioDevice::open(kSounds);
  ASSERT_FALSE(second.ok());
  EXPECT_NE(second.error().find("already open"), std::string::npos);
}

// The compressed clips a browser build downloads decode in SDL's mixer as they are read.
TEST(SdlMixerClips, DecodesImaAdpcm) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ScratchFolder dir("ima-clips");
  audio_test::ImaLayout layout;
  // The frame count is set in the generated file and must come back unchanged from clipInfo below.
  layout.factFrames = 1200;
  audio_test::writeBytes(dir.path() / "packed.wav", audio_test::imaWavBytes(layout));
  auto opened = SdlMixerAudioDevice::open(dir.path());
  ASSERT_TRUE(opened.ok()) << opened.error();
  auto id = (*opened)->load("packed");
  ASSERT_TRUE(id.ok()) << id.error();
  EXPECT_EQ((*opened)->clipInfo(*id)->frames, 1200u);
  SourceId s = (*opened)->newSource();
  EXPECT_TRUE((*opened)->play(s, *id, 1, false).ok());
}

// A driver name SDL does not know makes opening fail on any machine, with or without a sound card.
TEST(OpenAudioDevice, FallsBackToTheNullDeviceWithALogLine) {
  setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
  std::vector<std::string> lines;
  // decltype only names the return type and does not call the function. The device is declared
  // outside the block so that it outlives the log capture.
  decltype(openAudioDevice({kSounds, false})) device;
  {
    LogCapture log;
    device = openAudioDevice({kSounds, false});
    lines = log.lines;
  }
  // Put back before the first ASSERT, which could leave the test early and hand the bad driver
  // name to later tests.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->backendName(), "null");
  // Exactly one line: neither a silent fall-back nor a repeated message passes.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("audio:"), std::string::npos) << lines[0];
  // It still checks clips and keeps state.
  EXPECT_TRUE(device->load("engine").ok());
  // The null device must still refuse a missing file, so a wrong clip name is noticed without
  // sound too.
  EXPECT_FALSE(device->load("no_such_sound").ok());
}

// The dummy driver would open, so a null backend here can only come from the headless flag.
// Opening a real device afterwards shows that the output was not taken.
TEST(OpenAudioDevice, HeadlessNeverOpensAnOutput) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto device = openAudioDevice({kSounds, true});
  EXPECT_EQ(device->backendName(), "null");
  // The output is still free for a real device.
  auto real = SdlMixerAudioDevice::open(kSounds);
  EXPECT_TRUE(real.ok()) << (real.ok() ? "" : real.error());
}

}  // namespace
