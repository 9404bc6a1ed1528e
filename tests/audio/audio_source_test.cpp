// The AudioSource component and the global listener switch, through the real engine and content.
#include "platform/audio/audio_source.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_components.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/null/null_audio_device.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "tests/audio/wav_fixture.hpp"
#include "tests/support/log_capture.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(STICKDRIVE_CONTENT_DIR) / "sounds";

// Builds a scratch content folder, a library reading it, a recording null device and an engine
// joined to both. Tests write scenes as JSON, step the engine by hand and compare the strings
// gathered in `events`, so no sound card or real clock is involved.
class Sources : public ::testing::Test {
 protected:
  Sources() : content("content"), library(content.path()), device(kSounds) {
    // The component registry is global to the process while the fixture is built anew for each
    // test. The static initialiser makes the registration run once, however many tests follow.
    static const bool registered = [] {
      registerAudioComponents(ComponentRegistry::global());
      return true;
    }();
    (void)registered;
    fs::create_directories(content.path() / "scenes");
    fs::create_directories(content.path() / "resources");
    fs::create_directories(content.path() / "sounds");
    // Only these four clips exist in the scratch folder, so a scene checked against it can name no
    // others. The device itself reads from kSounds.
    for (const char* name : {"engine", "coin", "button", "music"})
      fs::copy_file(kSounds / (std::string(name) + ".wav"), content.path() / "sounds" / (std::string(name) + ".wav"));
    engine.setSceneSource(&library);
    installAudio(engine, device);
    device.setListener([this](const AudioEvent& e) {
      // A play reads like "play Music music 0.500000", with the six decimals of std::to_string. A
      // stop has no volume and an empty clip name, which is why the expected stop strings end in a
      // space.
      events.push_back(e.op + " " + e.label + " " + e.clip + (e.op == "stop" ? "" : " " + std::to_string(e.volume)));
    });
  }

  void scene(const std::string& name, const std::string& objects) {
    std::ofstream(content.path() / "scenes" / (name + ".json")) << R"({"objects": [)" << objects << "]}";
    // Without this a scene written again under the same name could be answered from the cache;
    // BadFieldsAreContentErrors rewrites "bad" for each case.
    library.clearCache();
  }
  // The path must lead to an object that carries an AudioSource, since the result is dereferenced.
  AudioSource& source(const char* path) {
    GameObject* o = engine.findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o->getComponent<AudioSource>();
  }
  void frames(int n) {
    // Time passes only here, in steps of 1/60 s: 20 frames are a third of a second.
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
  }
  int loggedWith(const std::string& text) const { return log.count(text); }

  // Declared in the order they must outlive each other: the engine goes first, releasing its
  // sources' voices on the device, which still reports to `events`.
  std::vector<std::string> events;
  LogCapture log;
  ScratchFolder content{"audio-sources"};
  ContentLibrary library;
  NullAudioDevice device;
  Engine engine;
};

// Three sources with different starts: Music plays on load because playOnAwake is left at its
// default, adSource has no clip and serves one-shots, and SoundGas has a looping clip but waits
// for play().
const char* kLevel = R"(
  {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": true, "volume": 0.5}]},
  {"name": "Bank", "children": [
    {"name": "adSource", "components": [{"type": "AudioSource", "playOnAwake": false}]},
    {"name": "SoundGas", "components": [{"type": "AudioSource", "clip": "engine", "loop": true, "playOnAwake": false}]}
  ]})";

TEST_F(Sources, PlayOnAwakeStartsWhenTheSceneLoads) {
  scene("level", kLevel);
  ASSERT_TRUE(engine.loadSceneNow("level").ok()) << engine.lastSceneError();
  // Exactly one event shows both that Music started with the volume from its scene entry and that
  // the two sources with playOnAwake false kept quiet.
  EXPECT_EQ(events, std::vector<std::string>{"play Music music 0.500000"});
  EXPECT_TRUE(source("Music").isPlaying());
  EXPECT_FALSE(source("Bank/SoundGas").isPlaying());
}

TEST_F(Sources, PlayStopAndOneShotsReachTheDeviceInOrder) {
  scene("level", kLevel);
  ASSERT_TRUE(engine.loadSceneNow("level").ok()) << engine.lastSceneError();
  // Drops the event Music made on loading, so the comparison below holds only what this test asks
  // for.
  events.clear();
  AudioSource& bank = source("Bank/adSource");
  AudioSource& gas = source("Bank/SoundGas");
  bank.playOneShot({"coin"});
  bank.playOneShot({"button"}, 0.25f);
  gas.play();
  EXPECT_TRUE(gas.isPlaying());
  frames(3);
  gas.stop();
  EXPECT_FALSE(gas.isPlaying());
  EXPECT_EQ(events,
            (std::vector<std::string>{"oneshot Bank/adSource coin 1.000000", "oneshot Bank/adSource button 0.250000",
                                      "play Bank/SoundGas engine 1.000000", "stop Bank/SoundGas "}));
  // The handlers content can bind by name.
  events.clear();
  // The call by name returns true when it found the handler, and it must cause the same events as
  // the direct calls above.
  EXPECT_TRUE(ComponentRegistry::call(gas, "play"));
  EXPECT_TRUE(ComponentRegistry::call(gas, "stop"));
  EXPECT_EQ(events, (std::vector<std::string>{"play Bank/SoundGas engine 1.000000", "stop Bank/SoundGas "}));
}

TEST_F(Sources, OneShotsEndByThemselvesAsFramesPass) {
  scene("level", kLevel);
  ASSERT_TRUE(engine.loadSceneNow("level").ok()) << engine.lastSceneError();
  AudioSource& bank = source("Bank/adSource");
  bank.playOneShot({"coin"});  // 0.5 s
  // 20 frames are 0.33 s, short of the coin's 0.5 s; the next 20 bring it to 0.67 s, past the end.
  frames(20);
  EXPECT_TRUE(bank.isPlaying());
  frames(20);
  EXPECT_FALSE(bank.isPlaying());
}

TEST_F(Sources, DeactivatingStopsAndReactivatingReplays) {
  scene("level", kLevel);
  ASSERT_TRUE(engine.loadSceneNow("level").ok()) << engine.lastSceneError();
  events.clear();
  GameObject& music = *engine.findByPath("Music");
  music.setActive(false);
  // The lookup by path still finds the object while it is inactive.
  EXPECT_FALSE(source("Music").isPlaying());
  music.setActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"stop Music ", "play Music music 0.500000"}));
  engine.destroy(music);
  // Destruction is carried out as the engine steps, so the stop is looked for after one frame.
  frames(1);
  EXPECT_EQ(events.back(), "stop Music ");
}

TEST_F(Sources, ASceneLoadStopsItsSoundsButNotOnesKeptAcrossLoads) {
  scene("level", kLevel);
  scene("next", R"({"name": "Other"})");
  ASSERT_TRUE(engine.loadSceneNow("level").ok()) << engine.lastSceneError();
  AudioSource& music = source("Music");
  // Music moves out of reach of the scene change, so the only stop expected below is that of
  // SoundGas, although both were looping.
  engine.keepAcrossLoads(music.gameObject());
  source("Bank/SoundGas").play();
  events.clear();
  // Unlike loadSceneNow(), this only asks for the load; the following step performs it.
  engine.loadScene("next");
  frames(1);
  ASSERT_EQ(engine.sceneName(), "next");
  EXPECT_EQ(events, std::vector<std::string>{"stop Bank/SoundGas "});
  EXPECT_TRUE(source("Music").isPlaying());
}

// A source marked to let its clips outlive the scene: across a load, its one-shots and its clip that
// does not loop play to their end, a looping clip on a marked source stops, and an unmarked source
// is silenced as before.
TEST_F(Sources, ClipsPlayedOnceOutliveTheSceneOnlyOnAMarkedSource) {
  scene("level", R"(
    {"name": "Click", "components": [{"type": "AudioSource", "clip": "button", "playOnAwake": false,
                                       "clipsOutliveScene": true}]},
    {"name": "Shots", "components": [{"type": "AudioSource", "playOnAwake": false, "clipsOutliveScene": true}]},
    {"name": "Hum", "components": [{"type": "AudioSource", "clip": "engine", "loop": true, "clipsOutliveScene": true}]},
    {"name": "Plain", "components": [{"type": "AudioSource", "playOnAwake": false}]})");
  scene("next", R"({"name": "Other"})");
  ASSERT_TRUE(engine.loadSceneNow("level").ok()) << engine.lastSceneError();
  source("Click").play();                 // 60 ms, as its main clip
  source("Shots").playOneShot({"coin"});  // 0.5 s
  source("Plain").playOneShot({"coin"});
  // Hum started by itself on loading and the three calls above added their own events. Clearing
  // them leaves only what the scene change causes.
  events.clear();
  engine.loadScene("next");
  frames(1);
  ASSERT_EQ(engine.sceneName(), "next");
  // Hum is marked but loops, and Plain is unmarked, so these two are cut. Click and Shots are
  // marked and play nothing that loops, so no stop is reported for them.
  EXPECT_EQ(events, (std::vector<std::string>{"stop Hum ", "stop Plain "}));
  auto clips = [&] {
    std::vector<std::string> names;
    for (const auto& playing : device.playingClips()) names.push_back(playing.clip + (playing.loop ? " loop" : ""));
    // Sorted, so the checks do not depend on the order in which the device lists its voices.
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_EQ(clips(), (std::vector<std::string>{"button", "coin"}));
  EXPECT_GT(device.secondsLeft("button"), 0.0);
  // Together with the frame that loaded the scene this makes 5 frames, about 83 ms: the click is
  // over and the coin still has more than 0.4 s to go.
  frames(4);  // past the click's 60 ms
  EXPECT_EQ(clips(), std::vector<std::string>{"coin"});
  // 35 frames since the load, about 0.58 s.
  frames(30);  // past the coin's 0.5 s
  EXPECT_TRUE(clips().empty());
  EXPECT_EQ(events, (std::vector<std::string>{"stop Hum ", "stop Plain "})) << "nothing reported as they end";
}

TEST_F(Sources, TheListenerSwitchSilencesEverything) {
  scene("level", kLevel);
  ASSERT_TRUE(engine.loadSceneNow("level").ok()) << engine.lastSceneError();
  AudioListener::setPause(true);
  AudioListener::setVolume(0);
  EXPECT_TRUE(device.paused());
  EXPECT_EQ(device.volume(), 0.0f);
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  // A sound asked for while switched off is held silent, not lost.
  AudioSource& bank = source("Bank/adSource");
  bank.playOneShot({"coin"});
  // Two seconds, four times the coin's length. It can only still be playing if the pause stops its
  // clock.
  frames(120);
  EXPECT_TRUE(bank.isPlaying());
  EXPECT_TRUE(source("Music").isPlaying()) << "paused, not stopped";

  AudioListener::setPause(false);
  AudioListener::setVolume(1);
  EXPECT_FALSE(device.paused());
  EXPECT_EQ(device.volume(), 1.0f);
  // About 0.67 s after the pause ends, enough for the whole held coin. Music loops and so is still
  // going.
  frames(40);
  EXPECT_FALSE(bank.isPlaying());
  EXPECT_TRUE(source("Music").isPlaying());
}

TEST_F(Sources, ProblemsAreLoggedOnceAndNeverStopTheGame) {
  auto& o = engine.createObject("Lonely");
  auto& s = o.addComponent<AudioSource>();
  s.clip = {"nosuch"};
  s.play();
  // The repeated call checks that the same problem on the same source is not logged again.
  s.play();
  EXPECT_EQ(loggedWith("nosuch.wav"), 1);
  EXPECT_EQ(loggedWith("\"Lonely\""), 1);
  s.playOneShot({});
  EXPECT_EQ(loggedWith("playOneShot() with no clip"), 1);
  s.setEnabled(false);
  // The clip is now a good one, so the refusal that follows comes from the disabled component
  // alone.
  s.clip = {"coin"};
  s.play();
  EXPECT_EQ(loggedWith("disabled or inactive"), 1);
  // Each refused call stopped before the device, which would have reported it otherwise.
  EXPECT_TRUE(events.empty());
}

TEST_F(Sources, AnEngineWithoutAudioIsQuietNotBroken) {
  // A second engine on which installAudio() is never called. Both play requests are ignored and
  // share a single log line.
  Engine bare;
  auto& s = bare.createObject("Speaker").addComponent<AudioSource>();
  s.clip = {"coin"};
  s.play();
  s.playOneShot({"coin"});
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(loggedWith("no audio device"), 1);
}

TEST_F(Sources, BadFieldsAreContentErrors) {
  struct Case {
    const char* what;
    const char* objects;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"loud volume", R"({"name": "A", "components": [{"type": "AudioSource", "clip": "coin", "volume": 1.5}]})",
       "outside 0..1"},
      {"missing clip", R"({"name": "A", "components": [{"type": "AudioSource", "clip": "nosuch"}]})", "nosuch"},
      {"clip not a name", R"({"name": "A", "components": [{"type": "AudioSource", "clip": 3}]})", "a sound name"},
      {"loop not a flag", R"({"name": "A", "components": [{"type": "AudioSource", "loop": "yes"}]})", "true or false"},
  };
  // Each error must name both the fault in the field and the scene "bad", so that someone editing
  // content can find it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene("bad", c.objects);
    auto r = engine.loadSceneNow("bad");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find(c.expected), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("bad"), std::string::npos) << r.error();
  }
  // A rejected scene starts no sound, even in the first case, where the clip itself exists.
  EXPECT_TRUE(events.empty());
}

}  // namespace
