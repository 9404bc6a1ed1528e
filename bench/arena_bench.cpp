// Killer maps driven whole by the autopilot with the six-wheeler, headless, as a player's run goes:
// a small map (map1), a middling one (map6) and the busiest (map12, the most stickmen and bodies).
//
// Each frame's physics is timed twice in the same frame: the engine's whole share (handing moved
// objects to Box2D, Box2D's step, poses back to the objects, the trigger contacts delivered) and the
// Box2D world step inside it. Their ratio is what the engine adds to Box2D; both sides step the same
// world with the same forces, so the ratio compares like with like.
// Targets: engine physics within 1.05 times its Box2D step; on map12 a physics p99 of 2 ms or less
// and a mean of 0.3 ms or less; the whole run at 150 times real time or more.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/autopilot/level_run.hpp"
#include "game/headless_game.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kVehicle = 4;  // the six-wheeler, which drives the last stand to its flag

// The game on the shipped content.
engine::Result<HeadlessGame> startGame() {
  engine::Log::setStderrEnabled(false);
  HeadlessGameSettings settings;
  settings.contentDir = STICKDRIVE_CONTENT_DIR;
  return HeadlessGame::start(std::move(settings));
}

// Milliseconds at a fraction of the sorted frames (1: the worst).
double percentileMs(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))] * 1e3;
}

// The longest contact list of any body: what Box2D walks for every new pair of that body.
int longestContactList(const b2World& world) {
  int longest = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    int n = 0;
    for (const b2ContactEdge* e = b->GetContactList(); e; e = e->next) ++n;
    longest = std::max(longest, n);
  }
  return longest;
}

void BM_KillerMapRun(benchmark::State& state) {
  const std::string map = "map" + std::to_string(state.range(0));
  auto game = startGame();
  if (!game) return state.SkipWithError(game.error().c_str());
  engine::Runtime& rt = game->runtime();
  std::vector<double> engineFrames, box2dFrames;
  double engineSeconds = 0, box2dSeconds = 0, gameSeconds = 0, wallSeconds = 0, countingSeconds = 0;
  int contactsMost = 0, touchingMost = 0, listMost = 0, bodiesMost = 0;
  std::string outcome;
  for (auto _ : state) {
    autopilot::LevelRun run(rt);
    if (auto begun = run.begin(map, kVehicle); !begun) return state.SkipWithError(begun.error().c_str());
    auto* physics = rt.engine().system<engine::PhysicsWorld>();
    const auto t0 = Clock::now();
    while (run.frame()) {
      if (physics->lastFrameSeconds() <= 0) continue;  // a frame that ran no step
      engineFrames.push_back(physics->lastFrameSeconds());
      box2dFrames.push_back(physics->lastFrameBox2dSeconds());
      engineSeconds += physics->lastFrameSeconds();
      box2dSeconds += physics->lastFrameBox2dSeconds();
      // Every 30th frame the crowd is counted, on a clock of its own that the run's time leaves out.
      if (engineFrames.size() % 30 == 0) {
        const auto c0 = Clock::now();
        const b2World& w = physics->box2d();
        contactsMost = std::max(contactsMost, w.GetContactCount());
        int touching = 0;
        for (const b2Contact* c = w.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching() ? 1 : 0;
        touchingMost = std::max(touchingMost, touching);
        listMost = std::max(listMost, longestContactList(w));
        bodiesMost = std::max(bodiesMost, w.GetBodyCount());
        countingSeconds += std::chrono::duration<double>(Clock::now() - c0).count();
      }
    }
    wallSeconds += std::chrono::duration<double>(Clock::now() - t0).count() - countingSeconds;
    countingSeconds = 0;
    gameSeconds += run.result().time;
    outcome = run.result().summary();
  }
  const double frames = static_cast<double>(engineFrames.size());
  state.SetLabel(map + ": " + outcome);
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = gameSeconds / wallSeconds;
  state.counters["engine_mean_ms"] = engineSeconds / frames * 1e3;
  state.counters["box2d_mean_ms"] = box2dSeconds / frames * 1e3;
  state.counters["engine_over_box2d"] = engineSeconds / box2dSeconds;
  state.counters["engine_p99_ms"] = percentileMs(engineFrames, 0.99);
  state.counters["box2d_p99_ms"] = percentileMs(box2dFrames, 0.99);
  state.counters["engine_max_ms"] = percentileMs(engineFrames, 1.0);
  state.counters["box2d_max_ms"] = percentileMs(box2dFrames, 1.0);
  state.counters["bodies_most"] = bodiesMost;
  state.counters["contacts_most"] = contactsMost;
  state.counters["touching_most"] = touchingMost;
  state.counters["contact_list_most"] = listMost;
}
BENCHMARK(BM_KillerMapRun)->Arg(1)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
