/*
 * Turns a component's play and stop requests into calls on the engine's audio device. A play
 * request is checked, its clip is loaded by name, and it reaches the device under a source id that
 * is made on first use and kept in `source_`. While that id is 0, stopping, releasing and querying
 * have nothing to act on.
 */
#include "platform/audio/audio_source.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace engine {

AudioDevice* AudioSource::device() {
  AudioDevice* found = engine().service<AudioDevice>();
  if (!found) report("the engine has no audio device; nothing is played");
  return found;
}

SourceId AudioSource::sourceOn(AudioDevice& device) {
  if (source_ == 0) source_ = device.newSource(gameObject().path());
  return source_;
}

void AudioSource::report(const std::string& problem) {
  // `insert` tells whether the text is new, so a play that fails the same way every frame is
  // logged once, while a different problem still gets its line.
  if (reported_.insert(problem).second) Log::line("AudioSource on \"" + gameObject().path() + "\": " + problem);
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) {
    report("play() on a disabled or inactive source is ignored");
    return;
  }
  if (clip.empty()) {
    report("play() with no clip set");
    return;
  }
  AudioDevice* d = device();
  if (!d) return;
  auto id = d->load(clip.name);
  if (!id) return report(id.error());
  if (auto played = d->play(sourceOn(*d), id.value(), clampVolume(volume), loop); !played) report(played.error());
}

void AudioSource::stop() {
  if (source_ == 0) return;
  if (AudioDevice* d = device()) d->stop(source_);
}

void AudioSource::playOneShot(const SoundRef& oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) {
    report("playOneShot() on a disabled or inactive source is ignored");
    return;
  }
  if (oneShot.empty()) {
    report("playOneShot() with no clip");
    return;
  }
  AudioDevice* d = device();
  if (!d) return;
  auto id = d->load(oneShot.name);
  if (!id) return report(id.error());
  // Both factors are clamped first, so a scale of 2 counts as 1 and cannot lift the shot above the
  // source's volume; 0.5 with a scale of 0.5 gives 0.25.
  const float level = clampVolume(volume) * clampVolume(volumeScale);
  if (auto played = d->playOneShot(sourceOn(*d), id.value(), level); !played) report(played.error());
}

bool AudioSource::isPlaying() const {
  if (source_ == 0) return false;
  // Asks the engine directly and not through `device()`, so a mere query logs nothing when there
  // is no device.
  AudioDevice* d = engine().service<AudioDevice>();
  return d && d->isPlaying(source_);
}

void AudioSource::setVolume(float newVolume) {
  volume = clampVolume(newVolume);
  if (source_ == 0) return;
  if (AudioDevice* d = engine().service<AudioDevice>()) d->setSourceVolume(source_, volume);
}

void AudioSource::sceneUnloading() {
  // Without the flag the id is kept, and the usual disable and destroy calls silence the source.
  if (source_ == 0 || !clipsOutliveScene) return;
  if (AudioDevice* d = engine().service<AudioDevice>()) d->releaseSourceLettingClipsFinish(source_);
  source_ = 0;
}

void AudioSource::onEnable() {
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::onDestroy() {
  if (source_ == 0) return;
  if (AudioDevice* d = engine().service<AudioDevice>()) d->releaseSource(source_);
  source_ = 0;
}

}  // namespace engine
