/*
 * Routes one-shot clips through the general source, which awake marks to outlast its scene.
 */
#include "foundation/sound_controler.hpp"

void SoundControler::playOnce(const engine::SoundRef& clip) {
  if (auto* source = adSource.get(); source && !clip.empty()) source->playOneShot(clip);
}

void SoundControler::awake() {
  if (auto* source = adSource.get()) source->clipsOutliveScene = true;
}
