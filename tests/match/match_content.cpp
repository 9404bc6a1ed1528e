#include "tests/match/match_content.hpp"

namespace matchtest {

std::string plainScene() {
  return R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera"}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Init", "components": [{"type": "InitScripts"}]}]})";
}

std::unique_ptr<GameHarness> startGame(const ContentFolder& content, const std::string& scene) {
  GameHarness::Settings s;
  s.contentDir = content.root();
  auto h = std::make_unique<GameHarness>(s);
  // The load takes effect at the end of its frame; the scene's components start on the next one.
  h->run("load " + scene + "\nframes 1");
  return h;
}

}  // namespace matchtest
