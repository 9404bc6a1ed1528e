#include "tests/menus/menus_content.hpp"

#include <unistd.h>

#include <fstream>

#include "menus/level_select_controler.hpp"
#include "menus/menucontroler.hpp"
#include "menus/shop_controler.hpp"
#include "menus/shop_free_controler.hpp"

namespace fs = std::filesystem;

namespace menustest {

namespace {

struct ContentCopy {
  fs::path dir;
  ContentCopy() {
    dir = fs::temp_directory_path() / ("stickdrive-menus-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(STICKDRIVE_CONTENT_DIR, dir, fs::copy_options::recursive);
    fs::create_directories(dir / "resources" / "PlayerFree");
    for (int n = 0; n <= 5; ++n) {
      const fs::path model = dir / "resources" / "PlayerFree" / ("playerfree" + std::to_string(n) + ".json");
      if (fs::exists(model)) continue;
      std::ofstream(model) << R"({"name": "playerfree)" << n << R"(", "components": [
        {"type": "ShapeRenderer", "kind": "roundedRectangle", "size": [3, 1], "fillColor": "#3070c0"}]})";
    }
    // The level select starts only maps that exist; a plain stand-in for any map not made yet.
    for (int n = 1; n <= 12; ++n) {
      const fs::path map = dir / "scenes" / ("map" + std::to_string(n) + ".json");
      if (fs::exists(map)) continue;
      std::ofstream(map) << R"({"objects": [{"name": "StandInMap)" << n << R"(", "components": []}]})";
    }
  }
  ~ContentCopy() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

}  // namespace

const fs::path& contentDir() {
  static ContentCopy copy;
  return copy.dir;
}

GameHarness::Settings settings(std::uint64_t seed) {
  GameHarness::Settings s;
  s.contentDir = contentDir();
  s.seed = seed;
  return s;
}

void resetProcessStatics() {
  Menucontroler::idKillerMode = 0;
  Menucontroler::checkPanelGamemode = 0;
  ShopFreeControler::sendIdPlayer = 0;
  ShopControler::sendIdPlayer = 0;
  LevelSelectControler::sentIdMapGame = 0;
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
