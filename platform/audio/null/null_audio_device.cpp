/*
 * Simulates playback without producing sound: each voice that plays once is a countdown of
 * seconds, held per source in `voices_`. Starting a voice sets the countdown to the clip's length,
 * `update` runs it down, and a voice counts as playing for as long as it is stored. Entries left
 * without a main voice or one-shots are erased, so the queries need no clean-up of their own.
 */
#include "platform/audio/null/null_audio_device.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

NullAudioDevice::NullAudioDevice(std::filesystem::path soundsFolder) : AudioDevice(std::move(soundsFolder)) {}

Result<void> NullAudioDevice::startVoice(SourceId source, ClipId clip, float volume, bool loop, bool replaceMain) {
  // The clip's description is used without a null check because the base class verifies the id
  // before calling this hook.
  Voice voice{clip, clipInfo(clip)->seconds(), loop, volume};
  Voices& v = voices_[source];
  if (replaceMain) {
    v.main = voice;
  } else {
    v.oneShots.push_back(voice);
  }
  return {};
}

bool NullAudioDevice::stopVoices(SourceId source) {
  auto it = voices_.find(source);
  if (it == voices_.end()) return false;
  bool any = it->second.main.has_value() || !it->second.oneShots.empty();
  voices_.erase(it);
  return any;
}

bool NullAudioDevice::stopLoopingVoices(SourceId source) {
  auto it = voices_.find(source);
  if (it == voices_.end() || !it->second.main || !it->second.main->loop) return false;
  it->second.main.reset();
  if (it->second.oneShots.empty()) voices_.erase(it);
  return true;
}

std::vector<AudioDevice::PlayingClip> NullAudioDevice::playingClips() const {
  std::vector<PlayingClip> out;
  for (const auto& [source, v] : voices_) {
    if (v.main) out.push_back({source, clipInfo(v.main->clip)->name, v.main->loop});
    for (const Voice& shot : v.oneShots) out.push_back({source, clipInfo(shot.clip)->name, false});
  }
  return out;
}

double NullAudioDevice::secondsLeft(std::string_view name) const {
  double longest = 0;
  auto consider = [&](const Voice& voice) {
    if (clipInfo(voice.clip)->name != name) return;
    // A loop counts as infinity, so it outweighs any finite time left on other voices of the same
    // clip.
    longest = std::max(longest, voice.loop ? std::numeric_limits<double>::infinity() : voice.remaining);
  };
  for (const auto& [source, v] : voices_) {
    if (v.main) consider(*v.main);
    for (const Voice& shot : v.oneShots) consider(shot);
  }
  return longest;
}

bool NullAudioDevice::sounding(SourceId source) const {
  auto it = voices_.find(source);
  return it != voices_.end() && (it->second.main.has_value() || !it->second.oneShots.empty());
}

void NullAudioDevice::mainVolumeChanged(SourceId source, float volume) {
  auto it = voices_.find(source);
  if (it != voices_.end() && it->second.main) it->second.main->volume = volume;
}

float NullAudioDevice::audibleVolume(SourceId source) const {
  if (paused()) return 0.0f;
  auto it = voices_.find(source);
  if (it == voices_.end() || !it->second.main) return 0.0f;
  return it->second.main->volume * volume();
}

void NullAudioDevice::update(double realSeconds) {
  // Written as a negated comparison so that NaN is turned away together with zero and negative
  // times.
  if (paused() || !(realSeconds > 0)) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voices& v = it->second;
    if (v.main && !v.main->loop) {
      // A clip of 0.5 s updated in steps of 0.2 s goes to 0.3, then 0.1, then below zero, and is
      // dropped on the third update.
      v.main->remaining -= realSeconds;
      if (v.main->remaining <= 0) v.main.reset();
    }
    for (Voice& shot : v.oneShots) shot.remaining -= realSeconds;
    std::erase_if(v.oneShots, [](const Voice& shot) { return shot.remaining <= 0; });
    // `erase` returns the next entry, which keeps the iterator valid when a finished source is
    // removed in mid-loop.
    it = (!v.main && v.oneShots.empty()) ? voices_.erase(it) : std::next(it);
  }
}

}  // namespace engine
