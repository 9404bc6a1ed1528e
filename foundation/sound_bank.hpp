#pragma once
// The sound bank of a level: the general source for one-shots, the engine sound, and every clip.
#include <vector>

#include "foundation/scene_singleton.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/field_codec.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class SoundBank : public SceneSingleton<SoundBank> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<SoundBank>& type);

  engine::Ref<engine::AudioSource> effectsSource;
  engine::Ref<engine::AudioSource> engineSource;
  engine::SoundRef clipStone;
  engine::SoundRef clipBox;
  engine::SoundRef clipCarHit;
  engine::SoundRef clipBulk;
  engine::SoundRef clipContainer;
  engine::SoundRef clipWin;
  engine::SoundRef clipButton;
  std::vector<engine::SoundRef> enemyCryClips;  // screams 0..8, death cry 9
  engine::SoundRef clipFire;
  engine::SoundRef clipBomb;
  engine::SoundRef clipCoin;

  // Plays a clip once on the general source (nothing when either is missing).
  void playOnce(const engine::SoundRef& clip);

  // The general source's clips played once outlive the scene: a button's click, or the win jingle,
  // is heard to its end over the scene the button loads.
  void awake() override;
};
