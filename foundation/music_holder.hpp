#pragma once
// Keeps the background music of the first scene that has it playing through every later scene.
#include "foundation/process_singleton.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

// A second holder (a later scene with music of its own) removes its own object, so the first music plays on.
class MusicHolder : public ProcessSingleton<MusicHolder, SecondCopy::DestroyNewcomer> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<MusicHolder>& type);

  engine::Ref<engine::AudioSource> musicSource;
};
