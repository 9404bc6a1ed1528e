/*
 * Binds the holder to its scene-file names, SoundManager and adMusic, which differ from the C++
 * ones.
 */
#include "foundation/music_holder.hpp"

#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"

void MusicHolder::bind(engine::TypeBuilder<MusicHolder>& type) {
  type.name("SoundManager").field("adMusic", &MusicHolder::musicSource);
}
