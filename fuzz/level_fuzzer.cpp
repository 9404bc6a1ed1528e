// Level descriptions into the level generator, as `stickdrive-levelgen` reads them: the input is the
// description file of a survival level, a killer map and a bonus race in turn, each generated into
// its scene's objects when it is accepted.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_scratch.hpp"
#include "levelgen/scene_builder.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path& contentFolder() {
  static const fs::path content = [] {
    fuzz::silenceLog();
    const fs::path made = fuzz::scratch("level") / "content";
    fs::create_directories(made / "levels");
    for (const char* frame : {"frame.json", "arenaframe.json"})
      fs::copy_file(fuzz::shippedContent() / "levels" / frame, made / "levels" / frame);
    return made;
  }();
  return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& content = contentFolder();
  for (const char* name : {"lv1", "map1", "race1"}) {
    fuzz::writeFile(content / "levels" / (std::string(name) + ".json"), data, size);
    (void)levelgen::generateLevel(content, name);
  }
  return 0;
}
