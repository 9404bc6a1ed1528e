// Scene and template files into the content loader, then live in the engine for two frames: the
// same path as loading a level of the game. Each input is written as a scene ("fuzz") and as a
// template ("Fuzz/fuzz", placed by a scene of one instance) beside the shipped templates, so a scene
// may instance any of them and a template may be anything a template can be.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "fuzz/fuzz_scratch.hpp"
#include "game/headless_game.hpp"

namespace fs = std::filesystem;

namespace {

struct World {
  fs::path content;
  std::optional<HeadlessGame> game;
};

// Made once and kept to the end of the process, never destroyed: the engine's own statics (made
// while it runs) would be gone before a static game could close.
World& world() {
  static World& w = *[] {
    fuzz::silenceLog();
    auto* made = new World;
    const fs::path root = fuzz::scratch("content");
    made->content = root / "content";
    fs::create_directories(made->content / "scenes");
    fs::copy(fuzz::shippedContent() / "resources", made->content / "resources", fs::copy_options::recursive);
    fs::create_directory_symlink(fuzz::shippedContent() / "sounds", made->content / "sounds");
    const char wrapper[] = R"({"objects": [{"template": "Fuzz/fuzz"}]})";
    fuzz::writeFile(made->content / "scenes" / "fuzzinstance.json", reinterpret_cast<const unsigned char*>(wrapper),
                    sizeof wrapper - 1);
    HeadlessGameSettings settings;
    settings.contentDir = made->content;
    settings.dataDir = root / "data";
    auto game = HeadlessGame::start(std::move(settings));
    if (!game) std::abort();
    made->game.emplace(std::move(game).value());
    return made;
  }();
  return w;
}

void loadAndRun(HeadlessGame& game, const char* scene) {
  if (game.engine().loadSceneNow(scene)) game.frames(2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = world();
  fuzz::writeFile(w.content / "scenes" / "fuzz.json", data, size);
  fuzz::writeFile(w.content / "resources" / "Fuzz" / "fuzz.json", data, size);
  w.game->runtime().content().clearCache();
  loadAndRun(*w.game, "fuzz");
  loadAndRun(*w.game, "fuzzinstance");
  return 0;
}
