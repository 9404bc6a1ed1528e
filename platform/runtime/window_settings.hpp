#pragma once
// The window's own settings, kept in the preference store under keys of the engine's own (never a
// key the game uses): fullscreen or not, and the size of the window when it is not fullscreen. They
// are read at start and written whenever they change, so the next start opens the window as the
// player left it.
#include <string>

#include "platform/prefs/pref_store.hpp"

namespace engine {

class Window;

struct WindowSettings {
  static constexpr const char* kFullscreenKey = "stickdrive.window.fullscreen";
  static constexpr const char* kWidthKey = "stickdrive.window.width";
  static constexpr const char* kHeightKey = "stickdrive.window.height";
  // A stored size outside this range (a damaged store, a screen since replaced) is not used.
  static constexpr int kMinimumWidth = 320, kMinimumHeight = 240, kMaximumSide = 16384;

  bool fullscreen = false;
  int width = 1280, height = 720;  // in window points, when not fullscreen

  // The stored settings over `defaults`; a stored value that cannot be used is logged, naming its
  // key, and the default stays.
  static WindowSettings load(const PrefStore& store, const WindowSettings& defaults);
  void save(PrefStore& store) const;
  // What the window shows now: fullscreen or not, and its last size when not fullscreen.
  static WindowSettings of(const Window& window);
  bool operator==(const WindowSettings&) const = default;
};

}  // namespace engine
