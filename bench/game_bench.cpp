// The whole game's costs, on the shipped content: a cold load of the largest survival level (its
// file read and parsed, its templates read and parsed, everything built and started, as the first
// load of a level in a session does), and the headless speed of a whole survival run of that level
// driven by the autopilot, in game seconds per wall-clock second. Target: 300 times real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "game/autopilot/level_run.hpp"
#include "game/headless_game.hpp"
#include "platform/core/log.hpp"
#include "platform/render/null/null_renderer.hpp"

namespace fs = std::filesystem;

namespace {

// The survival level with the largest scene file: the most objects, bodies and joints to build.
std::string largestLevel() {
  std::string best;
  std::uintmax_t bestSize = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(STICKDRIVE_CONTENT_DIR) / "scenes")) {
    const std::string name = entry.path().stem().string();
    if (name.rfind("lv", 0) != 0 || entry.path().extension() != ".json") continue;
    if (entry.file_size() > bestSize) {
      bestSize = entry.file_size();
      best = name;
    }
  }
  return best;
}

// The game on the shipped content. The control draws the world every frame into a renderer that
// shows nothing, as headless runs did before they skipped it.
engine::Result<HeadlessGame> startGame(bool drawWorld = false) {
  engine::Log::setStderrEnabled(false);
  HeadlessGameSettings settings;
  settings.contentDir = STICKDRIVE_CONTENT_DIR;
  if (drawWorld) settings.renderer = std::make_unique<engine::NullRenderer>();
  return HeadlessGame::start(std::move(settings));
}

void BM_ColdLoadOfLargestLevel(benchmark::State& state) {
  const std::string level = largestLevel();
  auto game = startGame();
  if (!game) return state.SkipWithError(game.error().c_str());
  engine::Runtime& rt = game->runtime();
  for (auto _ : state) {
    state.PauseTiming();
    // Back to the menu, with nothing of the content kept: the load reads every file again.
    if (!rt.engine().loadSceneNow("menu")) return state.SkipWithError("the menu did not load");
    rt.content().clearCache();
    state.ResumeTiming();
    if (auto r = rt.engine().loadSceneNow(level); !r) return state.SkipWithError(r.error().c_str());
    rt.frame();  // the first frame runs the level's start hooks: the vehicle spawns
  }
  state.SetLabel(level);
}
BENCHMARK(BM_ColdLoadOfLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HeadlessSurvivalRun(benchmark::State& state) {
  const std::string level = largestLevel();
  auto game = startGame(state.range(0) != 0);
  if (!game) return state.SkipWithError(game.error().c_str());
  double gameSeconds = 0, wallSeconds = 0;
  std::string outcome;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const autopilot::RunResult run = autopilot::runLevel(game->runtime(), level, 0);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!run.error.empty()) return state.SkipWithError(run.error.c_str());
    gameSeconds += run.time;
    outcome = run.summary();
  }
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = gameSeconds / wallSeconds;
  state.SetLabel(level + ": " + outcome);
}
// Argument 0: as headless runs play; 1: the control, drawing the world nobody sees.
BENCHMARK(BM_HeadlessSurvivalRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
