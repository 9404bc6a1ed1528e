#pragma once
// Paces the game's fixed 1/60 s frames by a display's own refresh (a browser's animation frames,
// which come 60, 120 or 30 times a second): each refresh is told how many frames are due. A slow
// display runs two or three frames a refresh and keeps the game's speed; a stall (a hidden tab, a
// long pause of the page) runs at most kMaxFramesPerRefresh and lets the rest of the time go, as the
// desktop loop does, so the game never races to catch up.
namespace engine {

class FramePacer {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;
  static constexpr int kMaxFramesPerRefresh = 3;

  // `now` in seconds on any steady clock. The first call starts the clock and runs one frame.
  int framesDue(double now);
  // Forgets the time since the last refresh (the page was hidden): the next refresh runs one frame.
  void restart() { started_ = false; }

 private:
  bool started_ = false;
  double last_ = 0;
  double owed_ = 0;  // seconds of game time not yet run
};

}  // namespace engine
