#pragma once
// The audio device: clips loaded by name from the sounds folder, sources that play them, and the
// global pause flag and volume that silence everything at once.
//
// A source is a voice owner, like a speaker on an object: `play` gives it one main clip (restarting
// it if it was already playing, looping or not), `playOneShot` layers fire-and-forget clips on it, and
// `stop` silences all of them. While the device is paused, clips asked for are held, not dropped:
// they sound when the pause is lifted.
//
// A source released with `releaseSourceLettingClipsFinish` keeps its clips played once going to their
// end (a button's click across the scene load it starts); loops stop with it.
//
// Every play, one-shot and effective stop is also reported as an event to an optional listener (the
// automation driver prints them; tests read them), whichever backend plays the sound.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/result.hpp"

namespace engine {

using SourceId = std::uint32_t;  // 0: no source

struct AudioEvent {
  std::string op;  // "play", "oneshot" or "stop"
  SourceId source = 0;
  std::string label;  // the source's owner, e.g. an object path; may be empty
  std::string clip;   // empty for "stop"
  float volume = 0;   // the source's own volume, before the global one
  bool loop = false;
};

class AudioDevice {
 public:
  using Listener = std::function<void(const AudioEvent&)>;

  explicit AudioDevice(std::filesystem::path soundsFolder);
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  virtual ~AudioDevice() = default;

  // "sdl_mixer" or "null".
  virtual std::string_view backendName() const = 0;
  const std::filesystem::path& soundsFolder() const { return folder_; }

  // ---- Clips ----
  // The clip called `name` (the file <sounds folder>/<name>.wav), read on first use and cached. A
  // missing, unreadable or malformed file is an error naming the file; it is remembered, so asking
  // again gives the same answer without touching the disk.
  Result<ClipId> load(std::string_view name);
  // The loaded clip's description, or nullptr for an id this device did not give out.
  const ClipInfo* clipInfo(ClipId id) const;

  // ---- Sources ----
  // A new source id; the label names its owner in events and messages.
  SourceId newSource(std::string label = {});
  // Stops the source's sounds and forgets it (its owner is going away).
  void releaseSource(SourceId source);
  // Forgets the source but lets the clips it plays once (its main clip when that does not loop, and
  // its one-shots) sound to their end; its looping clip stops. For a click whose button leaves the
  // scene: the click is heard whole over the next scene. While the device is paused it stops
  // everything, as `releaseSource` does.
  void releaseSourceLettingClipsFinish(SourceId source);

  // Plays `clip` as the source's main sound, from the start. Volume is clamped to 0..1.
  Result<void> play(SourceId source, ClipId clip, float volume, bool loop);
  // Plays `clip` once on the source, over whatever it is already playing.
  Result<void> playOneShot(SourceId source, ClipId clip, float volume);
  // Silences the source: its main sound and its one-shots.
  void stop(SourceId source);
  // True while any sound of the source is playing (or held by the pause).
  bool isPlaying(SourceId source) const;
  // Changes the volume of the source's main sound, also while it plays.
  void setSourceVolume(SourceId source, float volume);

  // Every clip sounding now (or held by the pause), released sources' included, for inspection.
  struct PlayingClip {
    SourceId source = 0;
    std::string clip;
    bool loop = false;
  };
  virtual std::vector<PlayingClip> playingClips() const = 0;

  // ---- Global output ----
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // The master volume, clamped to 0..1 (a non-number reads as 0).
  void setVolume(float volume);
  float volume() const { return volume_; }

  // Advances the device by a frame's real (unscaled) time.
  virtual void update(double realSeconds) { (void)realSeconds; }

  void setListener(Listener listener) { listener_ = std::move(listener); }

 protected:
  // Reads the clip's samples, for backends that need them (the file header is already checked).
  virtual Result<void> decode(ClipId id, const ClipInfo& info) {
    (void)id;
    (void)info;
    return {};
  }
  // Starts a voice of `source`; `replaceMain` stops its previous main sound first.
  virtual Result<void> startVoice(SourceId source, ClipId clip, float volume, bool loop, bool replaceMain) = 0;
  // Stops every voice of the source; true when something was sounding.
  virtual bool stopVoices(SourceId source) = 0;
  // Stops the source's looping voices and leaves the others to end by themselves; true when a loop
  // was sounding.
  virtual bool stopLoopingVoices(SourceId source) = 0;
  virtual bool sounding(SourceId source) const = 0;
  virtual void mainVolumeChanged(SourceId source, float volume) = 0;
  virtual void pauseChanged(bool paused) = 0;
  virtual void volumeChanged(float volume) = 0;

 private:
  Result<void> checkIds(SourceId source, ClipId clip, const char* what) const;
  void emit(const char* op, SourceId source, ClipId clip, float volume, bool loop);
  std::string describeSource(SourceId source) const;

  std::filesystem::path folder_;
  std::vector<ClipInfo> clips_;  // index = id - 1
  std::map<std::string, ClipId, std::less<>> byName_;
  std::map<std::string, std::string, std::less<>> failures_;
  std::map<SourceId, std::string> sources_;  // live sources and their labels
  SourceId nextSource_ = 1;
  bool paused_ = false;
  float volume_ = 1.0f;
  Listener listener_;
};

// Clamps a volume to 0..1; NaN reads as 0.
float clampVolume(float volume);

}  // namespace engine
