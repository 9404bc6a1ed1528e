#pragma once
// The silent backend for headless runs and tests: it mixes nothing but keeps every voice's state as
// the real mixer would (a clip plays for its length, a loop until stopped, nothing advances while
// paused), checks every clip file, and reports each play, one-shot and stop as an event.
#include <map>
#include <optional>
#include <vector>

#include "platform/audio/audio_device.hpp"

namespace engine {

class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(std::filesystem::path soundsFolder);

  std::string_view backendName() const override { return "null"; }
  void update(double realSeconds) override;

  // The source's main sound as the mixer would hear it: its volume times the master volume, 0 when
  // paused or silent.
  float audibleVolume(SourceId source) const;
  std::vector<PlayingClip> playingClips() const override;
  // Seconds the clip `name` has still to play on any source (the longest, when it plays more than
  // once); 0 when it is not playing, infinity for a loop.
  double secondsLeft(std::string_view name) const;

 protected:
  Result<void> startVoice(SourceId source, ClipId clip, float volume, bool loop, bool replaceMain) override;
  bool stopVoices(SourceId source) override;
  bool stopLoopingVoices(SourceId source) override;
  bool sounding(SourceId source) const override;
  void mainVolumeChanged(SourceId source, float volume) override;
  void pauseChanged(bool) override {}
  void volumeChanged(float) override {}

 private:
  struct Voice {
    ClipId clip;
    double remaining = 0;  // seconds left; a loop never runs out
    bool loop = false;
    float volume = 0;
  };
  struct Voices {
    std::optional<Voice> main;
    std::vector<Voice> oneShots;
  };
  std::map<SourceId, Voices> voices_;
};

}  // namespace engine
