#pragma once
// Plugs audio into an engine: the component types content can create, the device as an engine
// service, and the per-frame tick that lets the device follow real time.
#include "platform/audio/audio_device.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"

namespace engine {

// Registers "AudioSource" (fields clip, volume, loop, playOnAwake, clipsOutliveScene; handlers
// play, stop).
void registerAudioComponents(ComponentRegistry& registry);

// Makes `device` the engine's audio device and ticks it at the end of every frame. The device must
// outlive the engine: when the engine goes, its sources release their voices on the device.
void installAudio(Engine& engine, AudioDevice& device);

}  // namespace engine
