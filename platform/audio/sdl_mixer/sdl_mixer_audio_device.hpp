#pragma once
// The real backend: SDL_mixer, one mixer channel per playing voice. Only one can be open at a time
// (SDL_mixer's output is process-wide).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_device.hpp"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudioDevice : public AudioDevice {
 public:
  // Opens the default output device; the error says why none could be opened.
  static Result<std::unique_ptr<SdlMixerAudioDevice>> open(std::filesystem::path soundsFolder);
  ~SdlMixerAudioDevice() override;

  std::string_view backendName() const override { return "sdl_mixer"; }
  void update(double realSeconds) override;

  // Mixer channels allocated (grows when every channel is busy).
  int channelCount() const { return static_cast<int>(channelOwner_.size()); }
  std::vector<PlayingClip> playingClips() const override;

 protected:
  Result<void> decode(ClipId id, const ClipInfo& info) override;
  Result<void> startVoice(SourceId source, ClipId clip, float volume, bool loop, bool replaceMain) override;
  bool stopVoices(SourceId source) override;
  bool stopLoopingVoices(SourceId source) override;
  bool sounding(SourceId source) const override;
  void mainVolumeChanged(SourceId source, float volume) override;
  void pauseChanged(bool paused) override;
  void volumeChanged(float volume) override;

 private:
  explicit SdlMixerAudioDevice(std::filesystem::path soundsFolder);

  struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;  // which start of that channel this voice is
    float volume = 0;
    ClipId clip;
    bool loop = false;
  };
  struct Voices {
    std::optional<Voice> main;
    std::vector<Voice> oneShots;
  };

  bool alive(const Voice& voice) const;
  void halt(const Voice& voice);
  void applyVolume(const Voice& voice) const;
  Result<int> freeChannel();

  std::vector<Mix_Chunk*> chunks_;           // index = clip id - 1
  std::vector<std::uint64_t> channelOwner_;  // per channel: serial of the voice started on it
  std::map<SourceId, Voices> voices_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
