#pragma once
// Keeps the background music of the first scene that has it playing through every later scene.
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class MusicHolder : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<MusicHolder>& type);

  static inline engine::Ref<MusicHolder> Instance;
  engine::Ref<engine::AudioSource> musicSource;

  void awake() override;
};
