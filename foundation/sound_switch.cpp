/*
 * Turns the stored switch into listener state and gates the click sound. The listener keeps what
 * Apply last set, so Apply must run again after the stored value changes; PlayClick reads it
 * afresh.
 */
#include "foundation/sound_switch.hpp"

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/sound_bank.hpp"
#include "platform/audio/audio_listener.hpp"

namespace SoundSwitch {

bool IsOn() {
  return PlayerPrefs::GetInt(PrefKeys::Sound) != 1;
}

void Apply() {
  if (!IsOn()) {
    engine::AudioListener::setPause(true);
    engine::AudioListener::setVolume(0);
  } else {
    engine::AudioListener::setPause(false);
    engine::AudioListener::setVolume(1);
  }
}

void PlayClick() {
  if (!IsOn()) return;
  if (auto* bank = SoundBank::current()) bank->playOnce(bank->clipButton);
}

}  // namespace SoundSwitch
