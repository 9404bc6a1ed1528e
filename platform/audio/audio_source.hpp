#pragma once
// A speaker on an object: plays its clip (looping or not) and one-shot clips through the engine's
// audio device. Playing starts when the component is enabled if `playOnAwake` is set; disabling it
// stops its sounds, and destroying it releases its voice (see `clipsOutliveScene` for a scene load).
//
// Problems (no audio device, a clip that cannot be loaded, playing while disabled) never stop the
// game: each is logged once per source, naming the object.
#include <set>
#include <string>

#include "platform/audio/audio_device.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"

namespace engine {

class AudioSource : public Component {
 public:
  SoundRef clip;
  float volume = 1.0f;  // 0..1
  bool loop = false;
  bool playOnAwake = true;
  // When the scene is unloaded, the clips this source plays once (its clip when it does not loop, and
  // its one-shots) play on to their end; its looping clip stops as always. For a source whose click a
  // button plays just before it leaves the scene.
  bool clipsOutliveScene = false;

  // Plays `clip` from its start, replacing what the source's main sound was.
  void play();
  // Silences the source: its clip and every one-shot.
  void stop();
  // Plays another clip once over whatever is playing, at volume × volumeScale.
  void playOneShot(const SoundRef& oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;
  // Sets the volume, also of the sound now playing.
  void setVolume(float newVolume);

  // The scene is going: hands the source's voice back to the device, letting the clips it plays once
  // finish when `clipsOutliveScene` is set. Later stops and the destruction find nothing to silence.
  void sceneUnloading();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  AudioDevice* device();
  SourceId sourceOn(AudioDevice& device);
  void report(const std::string& problem);

  SourceId source_ = 0;
  std::set<std::string> reported_;
};

}  // namespace engine
