// What the local analytics cost a frame: a whole headless runtime frame (store commit included)
// with the process services placed as the menu holds them, against the same frame without them.
// The analytics read and write two floats of the store every frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "game/headless_game.hpp"
#include "platform/core/log.hpp"
#include "platform/core/temp_folder.hpp"

namespace fs = std::filesystem;

namespace {

// The game on a content folder of one scene, "home", that holds the process services or nothing.
class ScratchGame {
 public:
  explicit ScratchGame(bool withServices) {
    auto made = engine::TempFolder::make("services-bench");
    if (!made) return;
    content_.emplace(std::move(made).value());
    const fs::path content = content_->path();
    fs::create_directories(content / "scenes");
    fs::create_directories(content / "resources" / "Services");
    fs::copy_file(fs::path(STICKDRIVE_CONTENT_DIR) / "resources" / "Services" / "services.json",
                  content / "resources" / "Services" / "services.json");
    std::ofstream(content / "scenes" / "home.json")
        << (withServices ? R"({"objects": [{"template": "Services/services"}]})" : R"({"objects": []})");
    HeadlessGameSettings settings;
    settings.contentDir = content;
    auto game = HeadlessGame::start(std::move(settings));
    if (!game || !game->engine().loadSceneNow("home").ok()) return;
    game_.emplace(std::move(game).value());
  }
  engine::Runtime* get() { return game_ ? &game_->runtime() : nullptr; }

 private:
  std::optional<engine::TempFolder> content_;
  std::optional<HeadlessGame> game_;  // goes before its content folder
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
