#include "platform/audio/audio_components.hpp"

#include <memory>
#include <string>

#include "platform/audio/audio_source.hpp"

namespace engine {

namespace {

class AudioTick : public EngineSystem {
 public:
  explicit AudioTick(AudioDevice& device) : device_(device) {}
  void endFrame(Engine& engine) override { device_.update(engine.time().unscaledDeltaTime); }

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
      .method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop)
      .check([](const AudioSource& s) -> Result<void> {
        if (s.volume < 0.0f || s.volume > 1.0f) return fail("volume " + std::to_string(s.volume) + " is outside 0..1");
        return {};
      });
}

void installAudio(Engine& engine, AudioDevice& device) {
  engine.provide<AudioDevice>(&device);
  engine.addSystem(std::make_unique<AudioTick>(device));
}

}  // namespace engine
