/*
 * Plays one-shots through the general source and ties the bank's members to their names in scene
 * files.
 */
#include "foundation/sound_bank.hpp"

#include "platform/content/component_registry.hpp"

void SoundBank::playOnce(const engine::SoundRef& clip) {
  if (auto* source = effectsSource.get(); source && !clip.empty()) source->playOneShot(clip);
}

void SoundBank::awake() {
  // Set on the source itself, so it covers every clip played there, not just those sent through
  // playOnce.
  if (auto* source = effectsSource.get()) source->clipsOutliveScene = true;
}

void SoundBank::bind(engine::TypeBuilder<SoundBank>& type) {
  // The strings must match the scene files, while the members may be renamed freely: "adSource"
  // fills effectsSource.
  type.name("SoundControler")
      .field("adSource", &SoundBank::effectsSource)
      .field("SoundGas", &SoundBank::engineSource)
      .field("clipStone", &SoundBank::clipStone)
      .field("clipBox", &SoundBank::clipBox)
      .field("clipCarHit", &SoundBank::clipCarHit)
      .field("clipBulk", &SoundBank::clipBulk)
      .field("clipContainer", &SoundBank::clipContainer)
      .field("clipWin", &SoundBank::clipWin)
      .field("clipButton", &SoundBank::clipButton)
      .field("clipDieEnermies", &SoundBank::enemyCryClips)
      .field("clipFire", &SoundBank::clipFire)
      .field("clipBomb", &SoundBank::clipBomb)
      .field("clipCoin", &SoundBank::clipCoin);
}
