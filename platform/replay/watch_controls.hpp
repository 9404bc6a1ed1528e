#pragma once
// The watcher's own bar while a run is watched again: pause, ×1, ×2, ×4 and skip, drawn over the
// game at the bottom of the screen. The replayed game hears none of the player's input (the replay
// plays it), so the bar answers the player's keys, pad and pointer itself, before the game would:
//   Space, Enter, A or Start   pause / go on
//   Right / Left (or the pad's) faster / slower
//   Escape, B or Back          skip to the end of the run: the watch ends where it began
// A skipped watch is run to its end at once without drawing, so the game is left exactly as the
// recorded run left it (its result panel), and its result is not checked.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/input.hpp"
#include "platform/core/math.hpp"
#include "platform/render/drawable.hpp"

namespace engine::replay {

// What the bar says, in the game's words (the engine's own are short and neutral).
struct WatchControlTexts {
  std::string pause = "Pause";
  std::string play = "Play";
  std::string skip = "Skip";
  std::string idle = "Fast-forward to the start";
  static WatchControlTexts& global();
};

class WatchControls : public OverlayDrawable {
 public:
  enum class Action { None, TogglePause, Speed1, Speed2, Speed4, Faster, Slower, Skip };
  // Engine frames per shown frame while watching; 0 while paused.
  static constexpr std::array<int, 3> kSpeeds = {1, 2, 4};

  void setShown(bool shown) { shown_ = shown; }
  bool shown() const { return shown_; }
  // The state the bar shows.
  // idle: the idle start of the run is going by quickly (said above the bar).
  void setState(bool paused, int speed, bool idle = false) {
    paused_ = paused;
    speed_ = speed;
    idle_ = idle;
  }

  // What one of the player's input events asks of the bar (pointer positions in window pixels, on a
  // screen of this size).
  Action actionOf(const InputEvent& event, Vec2 screen) const;

  // The bar's buttons on a screen of this size: pause, ×1, ×2, ×4, skip.
  struct Layout {
    Rect bar;
    std::array<Rect, 5> buttons;
    float fontSize = 0;
  };
  static Layout layout(Vec2 screen);

  void drawOverlay(Renderer& renderer) override;
  int overlayOrder() const override { return 1 << 29; }

 private:
  bool shown_ = false;
  bool paused_ = false;
  int speed_ = 1;
  bool idle_ = false;
};

}  // namespace engine::replay
