#pragma once
// The one switch over all sound: "音乐" at 1 means off. Read at the moment of every decision.
namespace SoundSwitch {

// True unless the stored switch is 1.
bool IsOn();
// Applies the switch to the global audio: paused and silent when off, playing at full volume when on.
void Apply();
// The click rule: plays the sound bank's button clip once, only while sound is on.
void PlayClick();

}  // namespace SoundSwitch
