#pragma once
// The game's global audio switch: one pause flag and one volume over every sound, music included.
// They act on the audio device of the engine running on this thread; with no engine or no device
// the values are still kept, so what was set reads back.
namespace engine {

class AudioListener {
 public:
  static void setPause(bool paused);
  static bool pause();
  // Clamped to 0..1.
  static void setVolume(float volume);
  static float volume();
};

}  // namespace engine
