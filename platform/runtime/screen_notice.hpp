#pragma once
// A short message from the engine to the player (a damaged preference file was set aside), drawn
// over everything, every scene's canvases included, for a few seconds and then faded out.
//
// It runs on real time, not game time, so a paused game (time scale 0) still shows it and still
// sees it end. It belongs to the runtime rather than to a scene, so a scene load does not cut it
// short. It is no canvas: pointer, keys and focus go to the buttons under it as if it were not there.
// It sits in the top band of the screen, within the middle 60% of the width: the corners are where
// a game puts its score and its pause button, the bottom where it puts its pedals.
#include <functional>
#include <limits>
#include <string>

#include "platform/render/drawable.hpp"

namespace engine {

class ScreenNotice : public OverlayDrawable {
 public:
  static constexpr double kShownFor = 6;      // seconds of real time, fade-out included
  static constexpr double kFadeInFor = 0.25;  // at its start
  static constexpr double kFadeOutFor = 1;    // at its end
  static constexpr float kWidthShare = 0.6f;  // of the screen's width, at most, centred
  using Listener = std::function<void(const std::string& text)>;

  // Shows the text from `now` (real time since start) on; a notice still up gives way to it.
  void show(std::string text, double now);
  // The real time of the frame being made: the notice fades and ends by it.
  void advance(double now) { now_ = now; }
  void dismiss() { text_.clear(); }

  bool showing() const { return !text_.empty() && now_ < since_ + kShownFor; }
  const std::string& text() const { return text_; }
  float opacity() const;
  double secondsLeft() const { return showing() ? since_ + kShownFor - now_ : 0; }

  // Told each time a notice is shown (the automation driver's event stream).
  void setListener(Listener listener) { listener_ = std::move(listener); }

  // The card the notice is drawn as on this renderer's screen.
  Rect card(Renderer& renderer) const;
  void drawOverlay(Renderer& renderer) override;
  int overlayOrder() const override { return std::numeric_limits<int>::max(); }

 private:
  struct Layout {
    Rect card, icon, text;
    float fontSize = 0;
  };
  Layout layout(Renderer& renderer) const;

  std::string text_;
  double since_ = 0, now_ = 0;
  Listener listener_;
};

}  // namespace engine
