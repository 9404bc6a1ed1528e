// The cost of one physics frame in a busy level (scenarios/physics/busy_level.hpp), stepped through the
// engine (components, transform exchange, trigger delivery, the engine's frame) against the same
// world built and stepped in bare Box2D, in the same run. Both run the same course bit for bit (the
// counters show both distances). Target: the engine's frame costs no more than 1.05 times bare
// Box2D's step.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/log.hpp"
#include "scenarios/physics/busy_level.hpp"
#include "scenarios/physics/determinism_scenario.hpp"

namespace {

using namespace busy_level;

constexpr int kWarmUp = 120;   // the level settles: crates and ragdolls land and go to sleep
constexpr int kFrames = 3000;  // 50 s of driving: the vehicle crosses crates, ragdolls and coins

const Level& level() {
  static const Level l = busyLevel();
  return l;
}

void BM_EngineFrame(benchmark::State& state) {
  Log::setStderrEnabled(false);
  EngineLevel world(level());
  for (int i = 0; i < kWarmUp; ++i) world.frame();
  for (auto _ : state) world.frame();
  state.counters["bodies"] = static_cast<double>(world.bodies());
  state.counters["metres"] = world.distance();
  state.counters["coins"] = world.coins();
}
BENCHMARK(BM_EngineFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStep(benchmark::State& state) {
  BareLevel world(level());
  for (int i = 0; i < kWarmUp; ++i) world.frame();
  for (auto _ : state) world.frame();
  state.counters["metres"] = world.distance();
}
BENCHMARK(BM_BareBox2DStep)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// Both worlds frame by frame, side by side, so both see the same machine state; the ratio is the
// engine's cost over bare Box2D's. Whichever world steps second in a frame finds the caches warm
// from the first (the same shapes, the same course) and runs some 10% faster, so the order
// alternates from frame to frame; the ratios of each order are shown too.
void BM_EngineOverBox2D(benchmark::State& state) {
  Log::setStderrEnabled(false);
  using Clock = std::chrono::steady_clock;
  // [order][world]: order 0 steps the engine first, order 1 bare Box2D first.
  double seconds[2][2] = {};
  for (auto _ : state) {
    state.PauseTiming();
    EngineLevel engineWorld(level());
    BareLevel bareWorld(level());
    for (int i = 0; i < kWarmUp; ++i) {
      engineWorld.frame();
      bareWorld.frame();
    }
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) {
      const int order = i % 2;
      const auto t0 = Clock::now();
      if (order == 0) {
        engineWorld.frame();
      } else {
        bareWorld.frame();
      }
      const auto t1 = Clock::now();
      if (order == 0) {
        bareWorld.frame();
      } else {
        engineWorld.frame();
      }
      const auto t2 = Clock::now();
      const double first = std::chrono::duration<double>(t1 - t0).count();
      const double second = std::chrono::duration<double>(t2 - t1).count();
      seconds[order][0] += order == 0 ? first : second;
      seconds[order][1] += order == 0 ? second : first;
    }
    state.PauseTiming();
    state.counters["engine_metres"] = engineWorld.distance();
    state.counters["box2d_metres"] = bareWorld.distance();
    state.ResumeTiming();
  }
  const double frames = static_cast<double>(state.iterations()) * kFrames;
  const double engineSeconds = seconds[0][0] + seconds[1][0];
  const double bareSeconds = seconds[0][1] + seconds[1][1];
  state.counters["engine_us"] = engineSeconds / frames * 1e6;
  state.counters["box2d_us"] = bareSeconds / frames * 1e6;
  state.counters["ratio"] = engineSeconds / bareSeconds;
  state.counters["ratio_engine_first"] = seconds[0][0] / seconds[0][1];
  state.counters["ratio_box2d_first"] = seconds[1][0] / seconds[1][1];
}
BENCHMARK(BM_EngineOverBox2D)->Iterations(3)->Unit(benchmark::kMillisecond);

// A frame of the determinism scenario (the level in small the physics tests replay bit for bit):
// a vehicle on its pedal pattern, a bomb, crates, a ragdoll knocked loose and coins that go away.
void BM_DeterminismScenarioFrame(benchmark::State& state) {
  Log::setStderrEnabled(false);
  physics_scenarios::DeterminismScenario scenario;
  for (auto _ : state) scenario.run(1);
  state.counters["metres"] = scenario.vehicle.chassis->position().x;
}
BENCHMARK(BM_DeterminismScenarioFrame)->Iterations(900)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
