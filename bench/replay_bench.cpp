// Replay costs: hashing a level's whole state (at every run's end), writing and reading a golden run's
// file, and a recorded frame against a plain one (the recorder's share of each frame).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/register_game.hpp"
#include "platform/replay/replay_system.hpp"
#include "platform/runtime/runtime.hpp"
#include "services/run_replays.hpp"

namespace fs = std::filesystem;

namespace {

// A running game with a data folder of its own, named by process id so that two benchmark
// processes at once do not share it.
struct Level {
  fs::path data = fs::temp_directory_path() / ("stickdrive-replay-bench-" + std::to_string(::getpid()));
  std::unique_ptr<engine::Runtime> runtime;
  explicit Level(bool record) {
    engine::RuntimeOptions o;
    o.contentDir = STICKDRIVE_CONTENT_DIR;
    o.dataDir = data;
    o.seed = 1;
    o.logFile = false;
    runtime = std::move(engine::Runtime::create(std::move(o), registerGameComponents)).value();
    // Set up before the first scene loads, so recording is already switched on or off when the
    // level starts.
    RunReplays::install(*runtime, "bench", false).setRecording(record);
    (void)runtime->engine().loadSceneNow("menu");
    runtime->frame();
    (void)runtime->engine().loadSceneNow("lv12");
    // No release is pushed, so the gas stays held through the 120 frames below and the level is
    // measured under way, not freshly loaded.
    runtime->engine().input().push(engine::ControlEvent{"gas", true});
    for (int i = 0; i < 120; ++i) runtime->frame();
  }
  ~Level() {
    // The runtime goes first, since its data lies in the folder removed next.
    runtime.reset();
    fs::remove_all(data);
  }
};

void BM_HashLevelState(benchmark::State& state) {
  Level level(false);
  // No frame runs in the loop, so the same state is hashed each time.
  for (auto _ : state) benchmark::DoNotOptimize(engine::replay::hashState(level.runtime->engine(), {}));
}
BENCHMARK(BM_HashLevelState)->Unit(benchmark::kMicrosecond);

void BM_EncodeDecodeGoldenRun(benchmark::State& state) {
  auto run =
      engine::replay::readReplay(fs::path(STICKDRIVE_GOLDEN_DIR) / "lv14-vehicle4-paused.sdreplay", STICKDRIVE_VERSION);
  if (!run) {
    state.SkipWithError(run.error().c_str());
    return;
  }
  std::size_t bytes = 0;
  // The file was read before the loop, so no disk time counts. Each pass times encoding and
  // decoding together but adds the encoded size once: 50 passes over 10,000 bytes report 500,000.
  for (auto _ : state) {
    auto encoded = engine::replay::encodeReplay(*run);
    bytes += encoded.size();
    benchmark::DoNotOptimize(engine::replay::decodeReplay(encoded));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_EncodeDecodeGoldenRun)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame(benchmark::State& state) {
  Level level(state.range(0) != 0);
  for (auto _ : state) level.runtime->frame();
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->ArgName("recording")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
