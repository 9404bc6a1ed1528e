/*
 * Picks a clip from a touched object's tag and plays it through the current sound bank, looking up
 * the switch and the bank anew for each clip.
 */
#include "vehicles/vehicle_sounds.hpp"

#include "foundation/sound_switch.hpp"

namespace VehicleSounds {

void playIfSoundOn(engine::SoundRef SoundBank::*clip) {
  if (!SoundSwitch::IsOn()) return;
  if (SoundBank* bank = SoundBank::current()) bank->playOnce(bank->*clip);
}

void playSceneryTouch(const engine::GameObject& touched) {
  if (touched.compareTag("box")) playIfSoundOn(&SoundBank::clipBox);
  if (touched.compareTag("bulk")) playIfSoundOn(&SoundBank::clipBulk);
  if (touched.compareTag("car")) playIfSoundOn(&SoundBank::clipCarHit);
  // Both tags share one test because they share a clip.
  if (touched.compareTag("container") || touched.compareTag("house")) playIfSoundOn(&SoundBank::clipContainer);
  if (touched.compareTag("stone")) playIfSoundOn(&SoundBank::clipStone);
}

}  // namespace VehicleSounds
