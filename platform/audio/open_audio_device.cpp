/*
 * Tries the SDL_mixer output unless silence was asked for, and turns a failure to open it into a
 * log line and a silent device. The caller has no error to handle either way.
 */
#include "platform/audio/open_audio_device.hpp"

#include "platform/audio/null/null_audio_device.hpp"
#include "platform/audio/sdl_mixer/sdl_mixer_audio_device.hpp"
#include "platform/core/log.hpp"

namespace engine {

std::unique_ptr<AudioDevice> openAudioDevice(const AudioOptions& options) {
  if (options.silent) return std::make_unique<NullAudioDevice>(options.soundsFolder);
  auto device = SdlMixerAudioDevice::open(options.soundsFolder);
  if (device) return std::move(device).value();
  Log::line("audio: " + device.error() + "; playing without sound");
  return std::make_unique<NullAudioDevice>(options.soundsFolder);
}

}  // namespace engine
