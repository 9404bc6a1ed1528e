// The preference store's cost per frame: the game writes two floats (its play-time counters) every
// frame and commits once at the frame's end, on a real file. Target: mean under 20 µs, and no
// single frame over 1 ms (a checkpoint's fsync must never land on the game thread).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/prefs/pref_store.hpp"

namespace {

class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stickdrive-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    auto opened = engine::PrefStore::open(dir_ / "prefs.db");
    if (opened) store_ = std::move(opened).value();
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  engine::PrefStore* get() { return store_.get(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::PrefStore> store_;
};

// One frame of the game's own traffic.
bool frame(engine::PrefStore& store, float& playTime) {
  playTime += 1.0f / 60.0f;
  store.setFloat("QUELVO_APP_TIME_KEY", playTime);
  store.setFloat("QUELVO_APP_TIME_IN_DAY_KEY", playTime * 0.5f);
  return store.commit().ok();
}

void BM_TwoFloatWritesAndCommit(benchmark::State& state) {
  ScratchStore scratch;
  if (!scratch.get()) return state.SkipWithError("cannot open a store in the temp folder");
  float playTime = 0;
  for (auto _ : state) {
    if (!frame(*scratch.get(), playTime)) return state.SkipWithError("commit failed");
  }
}
BENCHMARK(BM_TwoFloatWritesAndCommit)->Unit(benchmark::kMicrosecond);

// 100,000 frames (almost half an hour of play) timed one by one, for the worst frame.
void BM_WorstFrameOf100kFrames(benchmark::State& state) {
  constexpr int kFrames = 100000;
  for (auto _ : state) {
    ScratchStore scratch;
    if (!scratch.get()) return state.SkipWithError("cannot open a store in the temp folder");
    float playTime = 0;
    double worst = 0, total = 0;
    int overOneMs = 0;
    for (int i = 0; i < kFrames; ++i) {
      auto start = std::chrono::steady_clock::now();
      bool ok = frame(*scratch.get(), playTime);
      double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      if (!ok) return state.SkipWithError("commit failed");
      worst = std::max(worst, us);
      total += us;
      overOneMs += us > 1000.0;
    }
    state.counters["mean_frame_us"] = total / kFrames;
    state.counters["worst_frame_us"] = worst;
    state.counters["frames_over_1ms"] = overOneMs;
  }
}
BENCHMARK(BM_WorstFrameOf100kFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// Frames spaced out as in play (1 ms apart here, to keep the run short), so that the log is
// checkpointed and reused as it is in the game: back to back commits never leave the checkpoint
// thread a moment in which the whole log is copied, and the log only grows.
void BM_WorstFrameOfPacedFrames(benchmark::State& state) {
  constexpr int kFrames = 6000;
  constexpr auto kSpacing = std::chrono::milliseconds(1);
  for (auto _ : state) {
    ScratchStore scratch;
    if (!scratch.get()) return state.SkipWithError("cannot open a store in the temp folder");
    float playTime = 0;
    double worst = 0, total = 0;
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) {
      next += kSpacing;
      auto start = std::chrono::steady_clock::now();
      bool ok = frame(*scratch.get(), playTime);
      double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      if (!ok) return state.SkipWithError("commit failed");
      worst = std::max(worst, us);
      total += us;
      std::this_thread::sleep_until(next);
    }
    state.counters["mean_frame_us"] = total / kFrames;
    state.counters["worst_frame_us"] = worst;
  }
}
BENCHMARK(BM_WorstFrameOfPacedFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
