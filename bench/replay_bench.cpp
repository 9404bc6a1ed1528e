// Replay costs: hashing a level's whole state (at every run's end), writing and reading a golden run's
// file, and a recorded frame against a plain one (the recorder's share of each frame).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/headless_game.hpp"
#include "platform/replay/replay_system.hpp"
#include "services/run_replays.hpp"

namespace fs = std::filesystem;

namespace {

// Two seconds into lv12 at full gas, the run recorded or not.
struct Level {
  HeadlessGame game;
  engine::Runtime& runtime() { return game.runtime(); }
  explicit Level(bool record) : game(start()) {
    RunReplays::install(runtime(), "bench", false).setRecording(record);
    (void)game.engine().loadSceneNow("menu");
    game.frames(1);
    (void)game.engine().loadSceneNow("lv12");
    game.engine().input().push(engine::ControlEvent{"gas", true});
    game.frames(120);
  }
  static HeadlessGame start() {
    HeadlessGameSettings settings;
    settings.contentDir = STICKDRIVE_CONTENT_DIR;
    return std::move(HeadlessGame::start(std::move(settings))).value();
  }
};

void BM_HashLevelState(benchmark::State& state) {
  Level level(false);
  for (auto _ : state) benchmark::DoNotOptimize(engine::replay::hashState(level.runtime().engine(), {}));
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
  for (auto _ : state) level.runtime().frame();
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->ArgName("recording")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
