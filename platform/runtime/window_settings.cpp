/*
 * Carries the window's settings between the preference store, a plain value and the live window.
 * Loading judges the fullscreen flag and the size separately, so a bad one does not spoil the
 * other. Saving writes all three values unchecked, which leaves the range check to the next load.
 */
#include "platform/runtime/window_settings.hpp"

#include <climits>

#include "platform/core/log.hpp"
#include "platform/render/sdl/window.hpp"

namespace engine {

namespace {
// Marks a key with no value; it lies outside every accepted range.
constexpr int kAbsent = INT_MIN;
}

WindowSettings WindowSettings::load(const PrefStore& store, const WindowSettings& defaults) {
  WindowSettings s = defaults;
  if (const int fullscreen = store.getInt(kFullscreenKey, kAbsent); fullscreen != kAbsent) {
    if (fullscreen == 0 || fullscreen == 1)
      s.fullscreen = fullscreen == 1;
    else
      Log::line(std::string("the stored ") + kFullscreenKey + " is " + std::to_string(fullscreen) +
                ", not 0 or 1; the window opens " + (s.fullscreen ? "fullscreen" : "in a window"));
  }
  const int width = store.getInt(kWidthKey, kAbsent), height = store.getInt(kHeightKey, kAbsent);
  if (width == kAbsent && height == kAbsent) return s;
  // One side stored without the other fails here too, because kAbsent is below both minimums: a
  // width of 1600 with no height keeps the whole default size, never a mix of the two.
  if (width < kMinimumWidth || height < kMinimumHeight || width > kMaximumSide || height > kMaximumSide) {
    Log::line(std::string("the stored window size ") + kWidthKey + " x " + kHeightKey + " = " +
              (width == kAbsent ? "none" : std::to_string(width)) + " x " +
              (height == kAbsent ? "none" : std::to_string(height)) + " cannot be used; the window opens at " +
              std::to_string(s.width) + " x " + std::to_string(s.height));
    return s;
  }
  s.width = width;
  s.height = height;
  return s;
}

void WindowSettings::save(PrefStore& store) const {
  store.setInt(kFullscreenKey, fullscreen ? 1 : 0);
  store.setInt(kWidthKey, width);
  store.setInt(kHeightKey, height);
}

WindowSettings WindowSettings::of(const Window& window) {
  WindowSettings s;
  s.fullscreen = window.fullscreen();
  const Vec2 size = window.windowedSize();
  s.width = static_cast<int>(size.x);
  s.height = static_cast<int>(size.y);
  return s;
}

}  // namespace engine
