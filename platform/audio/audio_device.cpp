/*
 * Holds what the audio backends share: the bookkeeping of clips and sources, the checks on ids,
 * volume clamping and event reporting. A caller loads a clip to get its id, makes a source, and
 * plays the one on the other. The public methods validate their input and report events around
 * calls to virtual hooks, where a backend does the actual playing. A source is known only while it
 * has an entry in `sources_`.
 */
#include "platform/audio/audio_device.hpp"

#include <cmath>
#include <utility>

#include "platform/audio/wav_info.hpp"
#include "platform/content/content_library.hpp"

namespace engine {

float clampVolume(float volume) {
  if (!(volume > 0.0f)) return 0.0f;  // also NaN
  return volume > 1.0f ? 1.0f : volume;
}

AudioDevice::AudioDevice(std::filesystem::path soundsFolder) : folder_(std::move(soundsFolder)) {}

Result<ClipId> AudioDevice::load(std::string_view name) {
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  if (auto it = failures_.find(name); it != failures_.end()) return fail(it->second);

  const std::string key(name);
  // The check comes before the name is joined to the folder, so a rejected name never reaches the
  // file system.
  if (!isSafeContentName(name)) {
    std::string message = "the sound name \"" + key + "\" is not a valid name (a name such as \"engine\" expected)";
    failures_.emplace(key, message);
    return fail(message);
  }
  const std::filesystem::path path = folder_ / (key + ".wav");
  auto remember = [&](const std::string& problem) -> Result<ClipId> {
    std::string message = "sound \"" + key + "\" (" + path.string() + "): " + problem;
    failures_.emplace(key, message);
    return fail(message);
  };

  auto wav = readWavInfo(path);
  if (!wav) return remember(wav.error());
  ClipInfo info{key, path, wav->sampleRate, wav->channels, wav->bitsPerSample, wav->frames};
  // An id is one above the clip's index: with two clips loaded, the next gets id 3 and lands in
  // `clips_[2]`.
  const ClipId id{static_cast<std::uint32_t>(clips_.size() + 1)};
  // Decoding comes before the clip is recorded, so a failure leaves `clips_` as it was and the
  // next clip to load takes this same id. A backend that stores samples in load order relies on
  // that.
  if (auto decoded = decode(id, info); !decoded) return remember(decoded.error());
  clips_.push_back(std::move(info));
  byName_.emplace(key, id);
  return id;
}

const ClipInfo* AudioDevice::clipInfo(ClipId id) const {
  if (!id.valid() || id.value > clips_.size()) return nullptr;
  // The pointer leads into a vector, so a later load that adds a clip may invalidate it.
  return &clips_[id.value - 1];
}

SourceId AudioDevice::newSource(std::string label) {
  // Ids count up instead of reusing released ones, so clips still finishing for a released source
  // are not mixed up with a new source's.
  SourceId id = nextSource_++;
  sources_.emplace(id, std::move(label));
  return id;
}

void AudioDevice::releaseSource(SourceId source) {
  // Stopping has to come first, because `stop` ignores a source that is no longer in `sources_`.
  stop(source);
  sources_.erase(source);
}

void AudioDevice::releaseSourceLettingClipsFinish(SourceId source) {
  if (!sources_.count(source)) return;
  // Clips held by the pause (the sound is switched off) are not carried over: they would all sound
  // at once, late and in another scene, when the sound is switched on again.
  if (paused_) return releaseSource(source);
  // The event goes out while the source is still registered, since `emit` looks up its label
  // there.
  if (stopLoopingVoices(source)) emit("stop", source, ClipId{}, 0.0f, false);
  sources_.erase(source);
}

Result<void> AudioDevice::checkIds(SourceId source, ClipId clip, const char* what) const {
  if (!sources_.count(source))
    return fail(std::string(what) + ": no audio source " + std::to_string(source) + " (released or never made)");
  if (!clipInfo(clip))
    return fail(std::string(what) + " on " + describeSource(source) + ": no clip loaded with id " +
                std::to_string(clip.value));
  return {};
}

Result<void> AudioDevice::play(SourceId source, ClipId clip, float volume, bool loop) {
  if (auto ok = checkIds(source, clip, "play"); !ok) return ok;
  volume = clampVolume(volume);
  // Reported before the backend tries, so the event shows the request even when no voice can be
  // started.
  emit("play", source, clip, volume, loop);
  return startVoice(source, clip, volume, loop, true);
}

Result<void> AudioDevice::playOneShot(SourceId source, ClipId clip, float volume) {
  if (auto ok = checkIds(source, clip, "playOneShot"); !ok) return ok;
  volume = clampVolume(volume);
  emit("oneshot", source, clip, volume, false);
  return startVoice(source, clip, volume, false, false);
}

void AudioDevice::stop(SourceId source) {
  if (!sources_.count(source)) return;
  if (stopVoices(source)) emit("stop", source, ClipId{}, 0.0f, false);
}

bool AudioDevice::isPlaying(SourceId source) const {
  return sources_.count(source) && sounding(source);
}

void AudioDevice::setSourceVolume(SourceId source, float volume) {
  if (sources_.count(source)) mainVolumeChanged(source, clampVolume(volume));
}

void AudioDevice::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  pauseChanged(paused);
}

void AudioDevice::setVolume(float volume) {
  // Stored before the hook runs, because a backend may read `volume()` there instead of using the
  // argument.
  volume_ = clampVolume(volume);
  volumeChanged(volume_);
}

void AudioDevice::emit(const char* op, SourceId source, ClipId clip, float volume, bool loop) {
  if (!listener_) return;
  AudioEvent event;
  event.op = op;
  event.source = source;
  if (auto it = sources_.find(source); it != sources_.end()) event.label = it->second;
  if (const ClipInfo* info = clipInfo(clip)) event.clip = info->name;
  event.volume = volume;
  event.loop = loop;
  listener_(event);
}

std::string AudioDevice::describeSource(SourceId source) const {
  auto it = sources_.find(source);
  std::string text = "audio source " + std::to_string(source);
  if (it != sources_.end() && !it->second.empty()) text += " (" + it->second + ")";
  return text;
}

}  // namespace engine
