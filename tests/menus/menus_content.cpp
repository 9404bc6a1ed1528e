#include "tests/menus/menus_content.hpp"

#include "menus/garage.hpp"
#include "menus/level_select.hpp"
#include "menus/main_menu.hpp"
#include "menus/vehicle_shop.hpp"
#include "tests/support/content_folder.hpp"

namespace fs = std::filesystem;

namespace menustest {

namespace {

// The whole game's content, copied once for the test process.
struct ContentCopy {
  ContentFolder folder{"menus-content"};
  ContentCopy() {
    folder.copyFromGame("");
    for (int n = 0; n <= 5; ++n) {
      const std::string model = "PlayerFree/playerfree" + std::to_string(n);
      if (fs::exists(folder / "resources" / (model + ".json"))) continue;
      folder.resource(model, R"({"name": "playerfree)" + std::to_string(n) + R"(", "components": [
        {"type": "ShapeRenderer", "kind": "roundedRectangle", "size": [3, 1], "fillColor": "#3070c0"}]})");
    }
    // The level select starts only maps that exist; a plain stand-in for any map not made yet.
    for (int n = 1; n <= 12; ++n) {
      const std::string map = "map" + std::to_string(n);
      if (fs::exists(folder / "scenes" / (map + ".json"))) continue;
      folder.scene(map, R"({"objects": [{"name": "StandInMap)" + std::to_string(n) + R"(", "components": []}]})");
    }
  }
};

}  // namespace

const fs::path& contentDir() {
  // Built on the first call and then shared, so a change made to the folder by one test is seen by
  // later ones.
  static ContentCopy copy;
  return copy.folder.root();
}

GameHarness::Settings settings(std::uint64_t seed) {
  GameHarness::Settings s;
  s.contentDir = contentDir();
  s.seed = seed;
  return s;
}

// Call before creating a harness: a new one in the same process would otherwise inherit the last
// test's mode and vehicle choices.
void resetProcessStatics() {
  ProcessStatics::killerMode = 0;
  ProcessStatics::modeChosen = 0;
  ProcessStatics::survivalVehicle = 0;
  ProcessStatics::arenaVehicle = 0;
  ProcessStatics::killerMap = 0;
}

std::vector<std::string> clicks(const GameHarness& h) {
  std::vector<std::string> out;
  for (const std::string& m : h.hostMessages())
    if (m.rfind("Click", 0) == 0) out.push_back(m);
  return out;
}

std::string requestedScene(const GameHarness& h) {
  std::string last;
  for (const auto& e : h.events()) {
    if (e["event"] == "scene") last = e["name"];
    if (e["event"] == "log") {
      // The engine's words for a load that did not take effect: scene "NAME" not loaded: ...
      const std::string text = e["text"];
      const std::string head = "scene \"";
      if (text.rfind(head, 0) == 0) {
        // For scene "carshop" not loaded, the head is 7 characters and the closing quote is at 14,
        // giving carshop. Later events overwrite earlier ones; with none, the result is empty.
        const auto end = text.find("\" not loaded", head.size());
        if (end != std::string::npos) last = text.substr(head.size(), end - head.size());
      }
    }
  }
  return last;
}

bool sceneExists(const std::string& name) {
  return fs::exists(contentDir() / "scenes" / (name + ".json"));
}

}  // namespace menustest
