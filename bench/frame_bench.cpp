// A real busy frame of the busiest killer map, drawn on the CPU at 1280x720: map12 driven by the
// autopilot with the six-wheeler into its crowd of ten stickmen and ten coins at 183 m, then the
// same frame drawn again and again by the software renderer, and taken as a screenshot (what
// `--screenshot` and the driver's `screenshot` do: drawn offscreen and read back as RGBA).
// Targets: the frame within 2.5 ms, the screenshot within 5 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "game/autopilot/level_run.hpp"
#include "game/headless_game.hpp"
#include "platform/core/log.hpp"
#include "platform/render/image.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sdl/screenshot.hpp"
#include "platform/render/sdl/sdl_renderer.hpp"

namespace {

constexpr int kVehicle = 4;         // the six-wheeler
constexpr double kCrowdAt = 186.0;  // metres: in the middle of map12's crowd at 183 m

struct CrowdedFrame {
  std::optional<HeadlessGame> game;
  std::string problem;

  CrowdedFrame() {
    engine::Log::setStderrEnabled(false);
    HeadlessGameSettings settings;
    settings.contentDir = STICKDRIVE_CONTENT_DIR;
    auto started = HeadlessGame::start(std::move(settings));
    if (!started) {
      problem = started.error();
      return;
    }
    game.emplace(std::move(*started));
    autopilot::LevelRun run(game->runtime());
    if (auto begun = run.begin("map12", kVehicle); !begun) {
      problem = begun.error();
      return;
    }
    while (run.frame())
      if (run.vehicleX() >= kCrowdAt) return;
    problem = "the run ended before the crowd: " + run.result().summary();
  }
  engine::Engine& engine() { return game->runtime().engine(); }
};

CrowdedFrame& crowdedFrame() {
  static CrowdedFrame frame;
  return frame;
}

void BM_Map12CrowdFrame(benchmark::State& state) {
  CrowdedFrame& frame = crowdedFrame();
  if (!frame.problem.empty()) return state.SkipWithError(frame.problem.c_str());
  auto target = engine::SdlRenderer::offscreen(engine::kScreenshotWidth, engine::kScreenshotHeight);
  if (!target) return state.SkipWithError(target.error().c_str());
  auto* system = frame.engine().system<engine::RenderSystem>();
  if (!system) return state.SkipWithError("the game has no render system");
  system->drawFrame(frame.engine(), **target);  // the first frame rasterises the labels
  // To look at the measured frame: STICKDRIVE_BENCH_SHOT=frame.png bench_frame
  if (const char* shot = std::getenv("STICKDRIVE_BENCH_SHOT"))
    if (auto image = (*target)->capture())
      if (auto written = engine::writePng(*image, shot); !written) state.SkipWithError(written.error().c_str());
  for (auto _ : state) system->drawFrame(frame.engine(), **target);
  state.counters["world_drawables"] = static_cast<double>(system->worldDrawableCount());
}
BENCHMARK(BM_Map12CrowdFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_Map12CrowdScreenshot(benchmark::State& state) {
  CrowdedFrame& frame = crowdedFrame();
  if (!frame.problem.empty()) return state.SkipWithError(frame.problem.c_str());
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto image = engine::renderOffscreen(frame.engine());
    if (!image) return state.SkipWithError(image.error().c_str());
    bytes = image->rgba.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Map12CrowdScreenshot)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
