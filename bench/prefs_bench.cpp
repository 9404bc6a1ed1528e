// The preference store's cost to the game thread per frame, on a real file beside a control: the
// same store on a file in memory (/dev/shm), whose writes never meet a disk. Each frame does what
// a run does: the two play-time counters and the run's distance every frame, a coin now and then,
// a new best now and then, and the commit at the frame's end. 100,000 frames are timed one by one
// (almost half an hour of play), paced as in play but 160 times as fast so that the writer
// thread sleeps and wakes between frames as it does in the game, and once more back to back, where
// the writer never catches its breath. Target: a mean under 5 µs on the game thread and no frame
// over 1 ms, on the disk as in memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/temp_folder.hpp"
#include "platform/prefs/pref_store.hpp"

namespace {

// A store of its own in a fresh folder under `parent`.
class ScratchStore {
 public:
  explicit ScratchStore(const std::filesystem::path& parent) {
    auto made = engine::TempFolder::make("bench", parent);
    if (!made) return;
    folder_.emplace(std::move(made).value());
    auto opened = engine::PrefStore::open(*folder_ / "prefs.sqlite");
    if (opened) store_ = std::move(opened).value();
  }
  engine::PrefStore* get() { return store_.get(); }

 private:
  std::optional<engine::TempFolder> folder_;
  std::unique_ptr<engine::PrefStore> store_;  // closes before its folder goes
};

struct Run {
  int frame = 0;
  float playTime = 0, distance = 0;
  int coins = 0, best = 0;
};

// One frame of the game's own traffic.
bool playFrame(engine::PrefStore& store, Run& run) {
  ++run.frame;
  run.playTime += 1.0f / 60.0f;
  run.distance += 0.35f;
  store.setFloat("QUELVO_APP_TIME_KEY", run.playTime);
  store.setFloat("QUELVO_APP_TIME_IN_DAY_KEY", run.playTime);
  store.setFloat("distance", run.distance);
  if (run.frame % 20 == 0) store.setInt("硬币", ++run.coins);
  if (run.frame % 90 == 0) store.setInt("Scorekill", run.best += 10);
  return store.commit().ok();
}

enum Where { kDisk, kMemory };

// The game thread's context switches so far: those where it waited (blocked on a lock or the disk)
// and those where the system preempted it.
struct Switches {
  long waited = 0, preempted = 0;
};
Switches switches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return {usage.ru_nvcsw, usage.ru_nivcsw};
}

// Arguments: where the file lies, and the microseconds from one frame's start to the next (0:
// back to back).
void BM_GameThreadCostPerFrame(benchmark::State& state) {
  constexpr int kFrames = 100000;
  const Where where = static_cast<Where>(state.range(0));
  const auto spacing = std::chrono::microseconds(state.range(1));
  state.SetLabel(std::string(where == kDisk ? "disk" : "memory") + (spacing.count() ? ", paced" : ", back to back"));
  for (auto _ : state) {
    ScratchStore scratch(where == kDisk ? std::filesystem::path() : std::filesystem::path("/dev/shm"));
    if (!scratch.get()) return state.SkipWithError("cannot open a store in the scratch folder");
    Run run;
    std::vector<double> micros(kFrames);
    auto next = std::chrono::steady_clock::now();
    int overOneMsWaiting = 0, overOneMsPreempted = 0;
    for (int i = 0; i < kFrames; ++i) {
      const Switches before = switches();
      auto start = std::chrono::steady_clock::now();
      bool ok = playFrame(*scratch.get(), run);
      micros[i] = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      if (!ok) return state.SkipWithError("a write failed");
      if (micros[i] > 1000.0) {
        const Switches after = switches();
        overOneMsWaiting += after.waited > before.waited;
        overOneMsPreempted += after.preempted > before.preempted;
      }
      if (spacing.count()) {
        next += spacing;
        std::this_thread::sleep_until(next);
      }
    }
    double total = 0;
    int overOneMs = 0;
    for (double us : micros) {
      total += us;
      overOneMs += us > 1000.0;
    }
    std::vector<double> sorted = micros;
    std::nth_element(sorted.begin(), sorted.begin() + kFrames * 99 / 100, sorted.end());
    state.counters["mean_us"] = total / kFrames;
    state.counters["p99_us"] = sorted[kFrames * 99 / 100];
    state.counters["max_us"] = *std::max_element(micros.begin(), micros.end());
    state.counters["over_1ms"] = overOneMs;
    // Of those, the frames in which the game thread waited for something (the store's fault) and
    // those in which the system gave its processor to another thread (the machine's).
    state.counters["over_1ms_waiting"] = overOneMsWaiting;
    state.counters["over_1ms_preempted"] = overOneMsPreempted;
    // The file holds the last frame once the store has closed.
    if (!scratch.get()->close().ok()) return state.SkipWithError("the last write failed");
  }
}
BENCHMARK(BM_GameThreadCostPerFrame)
    ->ArgsProduct({{kDisk, kMemory}, {100, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
