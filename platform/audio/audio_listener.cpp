/*
 * Forwards the global pause flag and volume to the current engine's audio device, or to two
 * process-wide variables when there is none. The device is looked up afresh on every call, so
 * nothing here keeps a pointer that could outlive it.
 */
#include "platform/audio/audio_listener.hpp"

#include "platform/audio/audio_device.hpp"
#include "platform/core/engine.hpp"

namespace engine {

namespace {

// Where the values live when no device is there to hold them.
bool g_pausedWithoutDevice = false;
float g_volumeWithoutDevice = 1.0f;

AudioDevice* currentDevice() {
  Engine* e = Engine::current();
  return e ? e->service<AudioDevice>() : nullptr;
}

}  // namespace

void AudioListener::setPause(bool paused) {
  if (AudioDevice* d = currentDevice()) {
    d->setPaused(paused);
  } else {
    g_pausedWithoutDevice = paused;
  }
}

bool AudioListener::pause() {
  AudioDevice* d = currentDevice();
  return d ? d->paused() : g_pausedWithoutDevice;
}

void AudioListener::setVolume(float volume) {
  if (AudioDevice* d = currentDevice()) {
    d->setVolume(volume);
  } else {
    // Clamped here because no device does it on this path.
    g_volumeWithoutDevice = clampVolume(volume);
  }
}

float AudioListener::volume() {
  AudioDevice* d = currentDevice();
  return d ? d->volume() : g_volumeWithoutDevice;
}

}  // namespace engine
