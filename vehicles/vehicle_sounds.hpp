#pragma once
// The sounds both vehicles make: one clip of the level's sound bank, only while sound is on, and the
// clip of the scenery a vehicle touches (boxes, bulks, cars, containers and houses, stones).
#include "foundation/sound_bank.hpp"
#include "platform/core/game_object.hpp"

namespace VehicleSounds {

// Plays the clip once on the sound bank's general source; nothing while sound is off or without a bank.
void playIfSoundOn(engine::SoundRef SoundBank::*clip);
// The clip of a touched object, by its tag; other tags make no sound.
void playSceneryTouch(const engine::GameObject& touched);

}  // namespace VehicleSounds
