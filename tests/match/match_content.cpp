#include "tests/match/match_content.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

namespace fs = std::filesystem;

namespace matchtest {

TempContent::TempContent() {
  static std::atomic<int> counter{0};
  root_ =
      fs::temp_directory_path() / ("stickdrive-match-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(root_);
  fs::create_directories(root_ / "scenes");
  fs::create_directories(root_ / "resources");
}

TempContent::~TempContent() {
  fs::remove_all(root_);
}

void TempContent::scene(const std::string& name, const std::string& json) {
  std::ofstream(root_ / "scenes" / (name + ".json")) << json;
}

void TempContent::resource(const std::string& path, const std::string& json) {
  const fs::path file = root_ / "resources" / (path + ".json");
  fs::create_directories(file.parent_path());
  std::ofstream(file) << json;
}

void TempContent::copyRealCanvas() {
  fs::copy_file(fs::path(STICKDRIVE_CONTENT_DIR) / "resources" / "Canvas.json", root_ / "resources" / "Canvas.json",
                fs::copy_options::overwrite_existing);
}

std::string plainScene() {
  return R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Init", "components": [{"type": "InitScripts"}]}]})";
}

std::unique_ptr<GameHarness> startGame(const TempContent& content, const std::string& scene) {
  GameHarness::Settings s;
  s.contentDir = content.root();
  auto h = std::make_unique<GameHarness>(s);
  // The load takes effect at the end of its frame; the scene's components start on the next one.
  h->run("load " + scene + "\nframes 1");
  return h;
}

}  // namespace matchtest
