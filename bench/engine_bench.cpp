// Engine costs: a frame of 1,000 objects with a per-frame component, loading a 1,000-object scene
// again (its file already parsed), and a whole process from start to its first headless frame of
// the real menu. The cold load of a real level is in game_bench.cpp.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/content/component_registry.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/temp_folder.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Spinner : Component {
  float speed = 90;
  void update() override {
    GameObject& o = gameObject();
    o.setLocalRotation(o.localRotation() + speed * engine().time().deltaTime);
  }
};

void BM_FrameWith1000UpdatingObjects(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) engine.createObject("o" + std::to_string(i)).addComponent<Spinner>();
  engine.step(1.0 / 60);
  for (auto _ : state) engine.step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000UpdatingObjects)->Unit(benchmark::kMicrosecond);

// A content folder of one scene, "big": a hundred groups of nine spinning boxes.
TempFolder writeBigScene() {
  auto made = TempFolder::make("bench-scene");
  if (!made) std::exit(1);
  TempFolder root = std::move(made).value();
  fs::create_directories(root / "scenes");
  std::ofstream out(root / "scenes" / "big.json");
  out << "{\"objects\": [";
  for (int i = 0; i < 100; ++i) {
    out << (i ? "," : "") << "{\"name\": \"group" << i << "\", \"children\": [";
    for (int j = 0; j < 9; ++j)
      out << (j ? "," : "") << "{\"name\": \"item" << j << "\", \"tag\": \"box\", \"position\": [" << j << ", " << i
          << "], \"components\": [{\"type\": \"Spinner\", \"speed\": " << (i + j) << "}]}";
    out << "]}";
  }
  out << "]}";
  return root;
}

void BM_Load1000ObjectScene(benchmark::State& state) {
  ComponentRegistry::global().add<Spinner>("Spinner").field("speed", &Spinner::speed);
  const TempFolder root = writeBigScene();
  ContentLibrary library(root.path());
  Engine engine;
  engine.setSceneSource(&library);
  if (!engine.loadSceneNow("big").ok()) state.SkipWithError("the scene did not load");
  for (auto _ : state) {
    auto r = engine.loadSceneNow("big");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Load1000ObjectScene)->Unit(benchmark::kMillisecond);

void BM_ProcessStartToFirstHeadlessFrame(benchmark::State& state) {
  auto data = TempFolder::make("bench-data");
  if (!data) return state.SkipWithError(data.error().c_str());
  const std::string dataArg = data->path().string();
  // The game's own first scene from the shipped content, as a player starts it: the store opened,
  // the menu and its templates read, built and run for a frame.
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      execl(STICKDRIVE_BINARY, STICKDRIVE_BINARY, "--headless", "--frames", "1", "--data-dir", dataArg.c_str(),
            "--content-dir", STICKDRIVE_CONTENT_DIR, "--scene", "menu", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("stickdrive --headless --frames 1 --scene menu failed");
      break;
    }
  }
}
BENCHMARK(BM_ProcessStartToFirstHeadlessFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
