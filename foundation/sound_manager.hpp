#pragma once
// Keeps the background music of the first scene that has it playing through every later scene.
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class SoundManager : public engine::Component {
 public:
  static inline engine::Ref<SoundManager> Instance;
  engine::Ref<engine::AudioSource> adMusic;

  void awake() override;
};
