// Levels brought in from outside into the player's own: the input is a pasted share code or a level
// file's text, read as an import reads it and, when it is accepted, built into its scene.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/my_levels.hpp"
#include "fuzz/fuzz_scratch.hpp"
#include "levelgen/scene_builder.hpp"

namespace {

const levelgen::Json& frame(levelgen::LevelMode mode) {
  static const levelgen::Json frames[3] = {
      levelgen::loadFrame(fuzz::shippedContent(), levelgen::LevelMode::Survival).value(),
      levelgen::loadFrame(fuzz::shippedContent(), levelgen::LevelMode::Killer).value(),
      levelgen::loadFrame(fuzz::shippedContent(), levelgen::LevelMode::Bonus).value()};
  return frames[static_cast<int>(mode)];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (fuzz::silenceLog(), true);
  (void)quiet;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  auto level = editor::readImport(input, [](levelgen::LevelMode mode) {
    return levelgen::levelSceneName({mode, true, 1});
  });
  if (level) (void)levelgen::generateFromDescription(*level, frame(level->mode()), "fuzz");
  return 0;
}
