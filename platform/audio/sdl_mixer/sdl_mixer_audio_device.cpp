/*
 * Plays sounds through SDL_mixer by giving each voice one of the mixer's channels. A channel is
 * reused once its clip has ended, so a voice carries a serial number, and `channelOwner_` records
 * which serial last took each channel; a stored voice may touch its channel only while the two
 * match. `open` claims the process's single output and the destructor gives it back. Voices are
 * kept by source in `voices_`, where `update` drops the finished ones, and decoded chunks are kept
 * in load order.
 */
#include "platform/audio/sdl_mixer/sdl_mixer_audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <string>
#include <utility>

#include "platform/audio/sdl_mixer/alsa_error_route.hpp"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // ~23 ms: low enough for contact sounds, safe against underruns
constexpr int kInitialMixChannels = 32;
constexpr int kMaxMixChannels = 256;

bool g_open = false;  // SDL_mixer has one output per process

}  // namespace

Result<std::unique_ptr<SdlMixerAudioDevice>> SdlMixerAudioDevice::open(std::filesystem::path soundsFolder) {
  if (g_open) return fail("the SDL_mixer output is already open in this process");
  routeAlsaErrorsToDebugLog();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio could not start: ") + SDL_GetError());
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
    // The text is copied before SDL's audio is shut down, since later SDL calls may replace the
    // stored error.
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail("no audio output could be opened: " + why);
  }
  g_open = true;
  std::unique_ptr<SdlMixerAudioDevice> device(new SdlMixerAudioDevice(std::move(soundsFolder)));
  int channels = Mix_AllocateChannels(kInitialMixChannels);
  // One slot for each channel the mixer granted; 0 means that no voice holds it.
  device->channelOwner_.assign(static_cast<std::size_t>(channels), 0);
  return device;
}

SdlMixerAudioDevice::SdlMixerAudioDevice(std::filesystem::path soundsFolder) : AudioDevice(std::move(soundsFolder)) {}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  // Undoes `open` in reverse: playback stops before the chunks it reads are freed, and the output
  // closes before SDL's audio does. Clearing the flag last lets a new device be opened.
  Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

Result<void> SdlMixerAudioDevice::decode(ClipId id, const ClipInfo& info) {
  (void)id;  // ids are handed out in order, so the chunk's index follows
  Mix_Chunk* chunk = Mix_LoadWAV(info.path.string().c_str());
  if (!chunk) return fail(std::string("SDL_mixer cannot read it: ") + Mix_GetError());
  // Only a successful read adds a chunk, which keeps this list in step with the clip ids: id 1 is
  // chunk 0.
  chunks_.push_back(chunk);
  return {};
}

bool SdlMixerAudioDevice::alive(const Voice& voice) const {
  // If voice 7 ends on channel 3 and voice 9 takes that channel, the owner is 9, so voice 7 reads
  // as finished and stopping it cannot cut off voice 9. `Mix_Playing` also counts paused channels,
  // so voices held by the pause are still alive.
  return voice.channel >= 0 && static_cast<std::size_t>(voice.channel) < channelOwner_.size() &&
         channelOwner_[static_cast<std::size_t>(voice.channel)] == voice.serial && Mix_Playing(voice.channel) != 0;
}

void SdlMixerAudioDevice::halt(const Voice& voice) {
  if (!alive(voice)) return;
  Mix_HaltChannel(voice.channel);
  channelOwner_[static_cast<std::size_t>(voice.channel)] = 0;
}

void SdlMixerAudioDevice::applyVolume(const Voice& voice) const {
  // The mixer knows one level per channel, so both volumes are multiplied into it: with a maximum
  // of 128, a voice at 0.5 under a master volume of 0.5 gets 32.
  int level = static_cast<int>(std::lround(voice.volume * volume() * MIX_MAX_VOLUME));
  Mix_Volume(voice.channel, level);
}

Result<int> SdlMixerAudioDevice::freeChannel() {
  for (std::size_t c = 0; c < channelOwner_.size(); ++c)
    if (Mix_Playing(static_cast<int>(c)) == 0) return static_cast<int>(c);
  const int have = static_cast<int>(channelOwner_.size());
  if (have >= kMaxMixChannels) return fail("all " + std::to_string(have) + " mixer channels are busy");
  // Doubling takes the count from 32 through 64 and 128 to the limit of 256.
  int now = Mix_AllocateChannels(have * 2 > kMaxMixChannels ? kMaxMixChannels : have * 2);
  channelOwner_.resize(static_cast<std::size_t>(now), 0);
  if (now <= have) return fail("the mixer could not add channels");
  // The old channels were all busy, so the first added one, whose index equals the old count, is
  // free.
  return have;
}

Result<void> SdlMixerAudioDevice::startVoice(SourceId source, ClipId clip, float volume, bool loop, bool replaceMain) {
  // This may create an entry that stays empty if the start fails below; `update` removes it.
  Voices& v = voices_[source];
  // The old main voice is halted before a channel is sought, so a restart can reuse its channel
  // even when all the others are busy. If the start then fails, the old sound is already gone.
  if (replaceMain && v.main) {
    halt(*v.main);
    v.main.reset();
  }
  auto channel = freeChannel();
  if (!channel) return fail("cannot play \"" + clipInfo(clip)->name + "\": " + channel.error());
  Voice voice{channel.value(), nextSerial_++, volume, clip, loop};
  // Start silent, so a voice asked for during a pause makes no sound before it is held.
  Mix_Volume(voice.channel, 0);
  if (Mix_PlayChannel(voice.channel, chunks_[clip.value - 1], loop ? -1 : 0) < 0)
    return fail("cannot play \"" + clipInfo(clip)->name + "\": " + Mix_GetError());
  // The global pause reached only the channels playing at the time, so a voice started later must
  // be held by itself.
  if (paused()) Mix_Pause(voice.channel);
  channelOwner_[static_cast<std::size_t>(voice.channel)] = voice.serial;
  applyVolume(voice);
  if (replaceMain) {
    v.main = voice;
  } else {
    v.oneShots.push_back(voice);
  }
  return {};
}

bool SdlMixerAudioDevice::stopVoices(SourceId source) {
  auto it = voices_.find(source);
  if (it == voices_.end()) return false;
  bool any = false;
  if (it->second.main) {
    any = alive(*it->second.main);
    halt(*it->second.main);
  }
  for (const Voice& shot : it->second.oneShots) {
    // Tested before halting, because a halted voice no longer counts as alive.
    any = any || alive(shot);
    halt(shot);
  }
  voices_.erase(it);
  return any;
}

bool SdlMixerAudioDevice::stopLoopingVoices(SourceId source) {
  auto it = voices_.find(source);
  if (it == voices_.end() || !it->second.main || !it->second.main->loop) return false;
  const bool any = alive(*it->second.main);
  halt(*it->second.main);
  // One-shots stay in the entry to finish; if there are none, `update` erases it.
  it->second.main.reset();
  return any;
}

std::vector<AudioDevice::PlayingClip> SdlMixerAudioDevice::playingClips() const {
  std::vector<PlayingClip> out;
  for (const auto& [source, v] : voices_) {
    if (v.main && alive(*v.main)) out.push_back({source, clipInfo(v.main->clip)->name, v.main->loop});
    for (const Voice& shot : v.oneShots)
      if (alive(shot)) out.push_back({source, clipInfo(shot.clip)->name, false});
  }
  return out;
}

bool SdlMixerAudioDevice::sounding(SourceId source) const {
  auto it = voices_.find(source);
  if (it == voices_.end()) return false;
  if (it->second.main && alive(*it->second.main)) return true;
  for (const Voice& shot : it->second.oneShots)
    if (alive(shot)) return true;
  return false;
}

void SdlMixerAudioDevice::mainVolumeChanged(SourceId source, float volume) {
  auto it = voices_.find(source);
  if (it == voices_.end() || !it->second.main) return;
  it->second.main->volume = volume;
  if (alive(*it->second.main)) applyVolume(*it->second.main);
}

void SdlMixerAudioDevice::pauseChanged(bool paused) {
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

void SdlMixerAudioDevice::volumeChanged(float) {
  // The master volume is part of each channel's level, so a change has to be pushed to every live
  // voice. Finished voices are skipped, as their channels may already belong to others.
  for (auto& [source, v] : voices_) {
    if (v.main && alive(*v.main)) applyVolume(*v.main);
    for (const Voice& shot : v.oneShots)
      if (alive(shot)) applyVolume(shot);
  }
}

void SdlMixerAudioDevice::update(double) {
  // Forget voices that have finished, so the lists stay short.
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voices& v = it->second;
    // Pure upkeep: the queries test `alive` themselves, so a finished voice is not reported as
    // playing even before this runs.
    if (v.main && !alive(*v.main)) v.main.reset();
    std::erase_if(v.oneShots, [this](const Voice& shot) { return !alive(shot); });
    it = (!v.main && v.oneShots.empty()) ? voices_.erase(it) : std::next(it);
  }
}

}  // namespace engine
