// stickdrive-soundgen: synthesises every sound of the game into a folder of WAV files.
//
//   stickdrive-soundgen [OUTPUT_DIR] [--only NAME]...
//
// The output is the same, byte for byte, on every run; the files in content/sounds are its output.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/soundgen/catalogue.hpp"
#include "tools/soundgen/wav_writer.hpp"

#ifndef STICKDRIVE_DEFAULT_SOUNDS_DIR
#define STICKDRIVE_DEFAULT_SOUNDS_DIR "content/sounds"
#endif

namespace {

// Prints to stderr and returns 2, the exit status for a bad command line, so a caller can return
// the result directly. The --help branch drops that value and exits with 0.
int usage(const char* problem) {
  std::fprintf(stderr,
               "stickdrive-soundgen: %s\n"
               "usage: stickdrive-soundgen [OUTPUT_DIR] [--only NAME]...\n"
               "  OUTPUT_DIR  where the WAV files go (default %s)\n"
               "  --only NAME synthesise just this clip (may repeat)\n",
               problem, STICKDRIVE_DEFAULT_SOUNDS_DIR);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder = STICKDRIVE_DEFAULT_SOUNDS_DIR;
  std::vector<std::string> only;
  bool folderGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage("synthesises the game's sounds");
      return 0;
    }
    if (arg == "--only") {
      if (i + 1 >= argc) return usage("--only needs a clip name");
      // Steps past the name as well, so the loop doesn't read it as a folder; a name that starts
      // with a dash is taken too.
      only.push_back(argv[++i]);
    } else if (!arg.empty() && arg[0] == '-') {
      return usage(("unknown option " + arg).c_str());
    } else if (folderGiven) {
      return usage(("more than one output folder given: " + arg).c_str());
    } else {
      folder = arg;
      folderGiven = true;
    }
  }
  // Every name is checked before the disk is touched, so a misspelt one ends the run with no
  // folder made and no clip written.
  for (const std::string& name : only) {
    bool known = false;
    for (const auto& r : soundgen::catalogue()) known = known || r.name == name;
    if (!known) return usage(("no clip named " + name).c_str());
  }

  std::error_code ec;
  // A folder that already exists sets no error, so a rerun into it works; the return value is
  // false in that case too, hence the test on ec.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "stickdrive-soundgen: cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
    return 1;
  }

  std::size_t totalBytes = 0;
  for (const soundgen::ClipRecipe& recipe : soundgen::catalogue()) {
    // Without --only every clip is made. The order is the catalogue's, and a name given twice
    // still writes its file once.
    if (!only.empty()) {
      bool wanted = false;
      for (const std::string& name : only) wanted = wanted || name == recipe.name;
      if (!wanted) continue;
    }
    soundgen::Clip clip = soundgen::synthesise(recipe);
    std::vector<std::uint8_t> bytes = soundgen::encodeWav(clip);
    std::filesystem::path path = folder / (clip.name + ".wav");
    std::string problem = soundgen::writeFile(path, bytes);
    // An empty string means the write succeeded. The first failure ends the run with 1, and files
    // written before it stay in the folder.
    if (!problem.empty()) {
      std::fprintf(stderr, "stickdrive-soundgen: %s\n", problem.c_str());
      return 1;
    }
    totalBytes += bytes.size();
    std::printf("%-10s %6.3f s %5d Hz %s %7zu bytes\n", clip.name.c_str(), clip.seconds(), clip.sampleRate,
                clip.loop ? "loop" : "    ", bytes.size());
  }
  std::printf("total %zu bytes in %s\n", totalBytes, folder.string().c_str());
  return 0;
}
