#pragma once
// Chooses the audio backend: SDL_mixer for a windowed game, the recording null device for headless
// runs, and the null device too when no output can be opened (a machine without sound still plays).
#include <filesystem>
#include <memory>

#include "platform/audio/audio_device.hpp"

namespace engine {

struct AudioOptions {
  std::filesystem::path soundsFolder;
  bool silent = false;  // headless: never open an output
};

std::unique_ptr<AudioDevice> openAudioDevice(const AudioOptions& options);

}  // namespace engine
