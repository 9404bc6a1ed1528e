// What the local analytics cost a frame: a whole headless runtime frame (store commit included)
// with the process services placed as the menu holds them, against the same frame without them.
// The analytics read and write two floats of the store every frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "game/register_game.hpp"
#include "platform/core/log.hpp"
#include "platform/runtime/runtime.hpp"

namespace fs = std::filesystem;

namespace {

class ScratchGame {
 public:
  explicit ScratchGame(bool withServices) {
    std::string pattern = (fs::temp_directory_path() / "stickdrive-services-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    const fs::path content = dir_ / "content";
    fs::create_directories(content / "scenes");
    fs::create_directories(content / "resources" / "Services");
    fs::copy_file(fs::path(STICKDRIVE_CONTENT_DIR) / "resources" / "Services" / "services.json",
                  content / "resources" / "Services" / "services.json");
    std::ofstream(content / "scenes" / "home.json")
        << (withServices ? R"({"objects": [{"template": "Services/services"}]})" : R"({"objects": []})");
    engine::RuntimeOptions o;
    o.contentDir = content;
    o.dataDir = dir_ / "data";
    o.logFile = false;
    auto made = engine::Runtime::create(std::move(o), registerGameComponents);
    if (!made) return;
    runtime_ = std::move(made).value();
    if (!runtime_->engine().loadSceneNow("home").ok()) runtime_.reset();
  }
  ~ScratchGame() {
    runtime_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  engine::Runtime* get() { return runtime_.get(); }

 private:
  fs::path dir_;
  std::unique_ptr<engine::Runtime> runtime_;
};

void frames(benchmark::State& state, bool withServices) {
  engine::Log::setStderrEnabled(false);
  ScratchGame game(withServices);
  if (!game.get()) return state.SkipWithError("the scratch game did not start");
  game.get()->frame();
  for (auto _ : state) game.get()->frame();
}

void BM_FrameWithoutServices(benchmark::State& state) {
  frames(state, false);
}
void BM_FrameWithServices(benchmark::State& state) {
  frames(state, true);
}
BENCHMARK(BM_FrameWithoutServices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithServices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
