// stickdrive-levelgen: writes the level scenes from their descriptions.
//
//   stickdrive-levelgen [--content DIR] [--check] [NAME]...
//
// With no NAME every description in DIR/levels (lv1.json ..., map1.json ..., race1.json ...) is
// generated. A scene is only
// rewritten when its text changes. --check writes nothing and lists every scene that disagrees with
// its description (exit status 1), as the level tests do.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "levelgen/scene_builder.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/message_text.hpp"

#ifndef STICKDRIVE_DEFAULT_CONTENT_DIR
// Applies when the build defines no folder; being relative, it is resolved against the working
// directory.
#define STICKDRIVE_DEFAULT_CONTENT_DIR "content"
#endif

namespace fs = std::filesystem;

namespace {

// Returns 2 so that a caller can print the problem and leave in one statement; `--help` ignores
// that value and exits with 0.
int usage(const std::string& problem) {
  std::fprintf(stderr,
               "stickdrive-levelgen: %s\n"
               "usage: stickdrive-levelgen [--content DIR] [--check] [NAME]...\n"
               "  --content DIR  the content folder (default %s)\n"
               "  --check        write nothing; report scenes that disagree with their descriptions\n"
               "  NAME           a level (lv7, map3, race12); default: every level description\n",
               problem.c_str(), STICKDRIVE_DEFAULT_CONTENT_DIR);
  return 2;
}

// Reads in binary so that the comparison with the generated text is byte for byte. A file that
// cannot be opened reads as empty.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Works in two stages: the whole command line is checked before any scene is touched, then each
// name is generated and either compared or written. A failing level is counted and the loop goes
// on, so one run reports them all.
int main(int argc, char** argv) {
  fs::path content = STICKDRIVE_DEFAULT_CONTENT_DIR;
  bool check = false;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage("writes the level scenes from content/levels");
      return 0;
    }
    if (arg == "--content") {
      if (i + 1 >= argc) return usage("--content needs a folder");
      // Steps over the folder as well, so that it is not taken for a level name on the next turn.
      content = argv[++i];
    } else if (arg == "--check") {
      check = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return usage("unknown option " + arg);
    } else {
      // The same rule as scene names: a level is a file inside content/levels, never "../../x".
      if (!engine::isSafeContentName(arg) || arg.find('/') != std::string::npos)
        return usage("\"" + engine::clipForMessage(arg) + "\" is not a level name (lv7, say)");
      names.push_back(arg);
    }
  }
  // The stem is the level name: `lv7.json` gives `lv7`.
  if (names.empty())
    for (const fs::path& file : levelgen::allLevelFiles(content)) names.push_back(file.stem().string());
  if (names.empty()) {
    std::fprintf(stderr, "stickdrive-levelgen: no level descriptions in %s\n", (content / "levels").c_str());
    return 1;
  }

  int failures = 0, written = 0, same = 0;
  for (const std::string& name : names) {
    // Runs in both modes, so a description that cannot be generated also fails `--check`.
    auto made = levelgen::generateLevel(content, name);
    if (!made) {
      std::fprintf(stderr, "%s\n", made.error().c_str());
      ++failures;
      continue;
    }
    const fs::path sceneFile = content / "scenes" / (name + ".json");
    const std::string text = levelgen::formatScene(made->scene);
    if (check) {
      std::ifstream in(sceneFile);
      if (!in) {
        std::fprintf(stderr, "%s: missing (run stickdrive-levelgen %s)\n", sceneFile.c_str(), name.c_str());
        ++failures;
        continue;
      }
      nlohmann::json committed;
      try {
        committed = nlohmann::json::parse(in);
      } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "%s: not valid JSON: %s\n", sceneFile.c_str(), e.what());
        ++failures;
        continue;
      }
      // Compares parsed JSON rather than text, so a scene that differs only in whitespace still
      // agrees. The write path below is stricter and rewrites on any byte.
      const auto differences = levelgen::sceneDifferences(made->scene, committed);
      if (!differences.empty()) {
        std::fprintf(stderr, "%s disagrees with levels/%s.json:\n", sceneFile.c_str(), name.c_str());
        for (const auto& d : differences) std::fprintf(stderr, "  %s\n", d.c_str());
        ++failures;
      } else {
        ++same;
      }
      continue;
    }
    // An identical scene is left alone, which also keeps its modification time.
    if (fs::exists(sceneFile) && readText(sceneFile) == text) {
      ++same;
      continue;
    }
    // Written beside the scene and then put in its place: a failed write never leaves half a scene.
    const fs::path partial = sceneFile.string() + ".partial";
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a late write error, such as a full disk, shows in the stream
    // state before the rename is decided on.
    out.close();
    std::error_code ec;
    // `partial` lies in the same folder as the scene, so the rename stays within one file system.
    if (out) fs::rename(partial, sceneFile, ec);
    if (!out || ec) {
      std::fprintf(stderr, "stickdrive-levelgen: cannot write %s%s%s\n", sceneFile.c_str(), ec ? ": " : "",
                   ec ? ec.message().c_str() : "");
      // `ec` is reused here only after its message has been printed; with it, a partial file that
      // was never created does not throw.
      fs::remove(partial, ec);
      ++failures;
      continue;
    }
    ++written;
    std::printf("wrote %s\n", sceneFile.c_str());
  }
  // In check mode `failures` also counts missing scenes, invalid JSON and failed generation: of
  // three levels with one scene missing, two agree and 1 does not.
  if (check)
    std::printf("%d level%s agree with their descriptions, %d do not\n", same, same == 1 ? "" : "s", failures);
  else
    std::printf("%d written, %d unchanged, %d failed\n", written, same, failures);
  return failures ? 1 : 0;
}
