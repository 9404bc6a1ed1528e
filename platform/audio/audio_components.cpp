/*
 * Connects audio to the engine, so that content can create `AudioSource` components and the device
 * is driven along with the game. A small engine system passes each frame's unscaled time to the
 * device and, when a scene unloads, tells the scene's sources before their objects are destroyed.
 * `installAudio` publishes the device as an engine service, which is how the sources find it, and
 * adds that system.
 */
#include "platform/audio/audio_components.hpp"

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"

namespace engine {

namespace {

class AudioTick : public EngineSystem {
 public:
  explicit AudioTick(AudioDevice& device) : device_(device) {}
  void endFrame(Engine& engine) override { device_.update(engine.time().unscaledDeltaTime); }
  // Before the scene's objects go (and their sources with them), sources whose clips outlive the
  // scene let go of them first.
  void sceneUnloading(Engine& engine) override {
    std::vector<AudioSource*> sources;
    for (auto& root : engine.sceneRoots()) root->getComponentsInChildren<AudioSource>(sources, true);
    for (AudioSource* source : sources) source->sceneUnloading();
  }

 private:
  AudioDevice& device_;
};

}  // namespace

void registerAudioComponents(ComponentRegistry& registry) {
  registry.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("clipsOutliveScene", &AudioSource::clipsOutliveScene)
      .method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop)
      .check([](const AudioSource& s) -> Result<void> {
        // Both ends are allowed: 0 and 1 pass, while 1.5 is rejected with the value in the
        // message.
        if (s.volume < 0.0f || s.volume > 1.0f) return fail("volume " + std::to_string(s.volume) + " is outside 0..1");
        return {};
      });
}

void installAudio(Engine& engine, AudioDevice& device) {
  engine.provide<AudioDevice>(&device);
  engine.addSystem(std::make_unique<AudioTick>(device));
}

}  // namespace engine
