/*
 * Each browser callback asks the pacer how many game frames are due, runs and times them one by
 * one, and stores the times in a ring buffer. frameTimes() summarises that ring on request;
 * resetFrameTimes() empties it while the total frame count runs on. Both reach the loop through
 * one global pointer, so before startMainLoop they return zeros or do nothing.
 */
#include "platform/web/main_loop.hpp"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "platform/render/frame_pacer.hpp"

namespace engine::web {

namespace {

struct Loop {
  Frame frame;
  std::function<void()> ended;
  FramePacer pacer;
  long long frames = 0;
  std::array<double, FrameTimes::kFrameWindow> times{};
  int counted = 0, next = 0;
};

Loop* g_loop = nullptr;

void record(Loop& loop, double ms) {
  ++loop.frames;
  loop.times[loop.next] = ms;
  loop.next = (loop.next + 1) % FrameTimes::kFrameWindow;
  loop.counted = std::min(loop.counted + 1, FrameTimes::kFrameWindow);
}

void tick(void* arg) {
  Loop& loop = *static_cast<Loop*>(arg);
  const int due = loop.pacer.framesDue(emscripten_get_now() / 1000.0);
  for (int i = 0; i < due; ++i) {
    const double start = emscripten_get_now();
    const bool goOn = loop.frame();
    record(loop, emscripten_get_now() - start);
    // The last frame is already timed here; other frames still due in this callback are dropped.
    if (!goOn) {
      emscripten_cancel_main_loop();
      if (loop.ended) loop.ended();
      return;
    }
  }
}

}  // namespace

void startMainLoop(Frame frame, std::function<void()> ended) {
  // Lives as long as the page: the loop is never torn down while frames may still come.
  g_loop = new Loop{std::move(frame), std::move(ended), {}, 0, {}, 0, 0};
  // 0 frames a second: the browser's animation frames, which stop while the page is hidden.
  emscripten_set_main_loop_arg(tick, g_loop, 0, 0);
}

FrameTimes frameTimes() {
  FrameTimes t;
  if (!g_loop) return t;
  const Loop& loop = *g_loop;
  t.frames = loop.frames;
  t.counted = loop.counted;
  if (loop.counted == 0) return t;
  // next is the slot to be written, so the newest time lies just before it: with next at 0, slot
  // 599.
  t.lastMs = loop.times[(loop.next + FrameTimes::kFrameWindow - 1) % FrameTimes::kFrameWindow];
  std::vector<double> window(loop.times.begin(), loop.times.begin() + loop.counted);
  double sum = 0;
  for (double ms : window) sum += ms;
  t.meanMs = sum / loop.counted;
  std::sort(window.begin(), window.end());
  t.worstMs = window.back();
  // With 600 sorted times this reads index 570; with a single one, index 0.
  t.p95Ms = window[std::min<std::size_t>(window.size() - 1, window.size() * 95 / 100)];
  return t;
}

void resetFrameTimes() {
  if (!g_loop) return;
  g_loop->counted = 0;
  g_loop->next = 0;
}

}  // namespace engine::web
