#include "tests/services/services_content.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

namespace fs = std::filesystem;
using nlohmann::json;

ServicesContent::ServicesContent(bool showTestMenu) {
  static std::atomic<int> counter{0};
  dir_ = fs::temp_directory_path() /
         ("stickdrive-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(dir_);
  fs::create_directories(dir_ / "scenes");
  fs::create_directories(dir_ / "resources" / "Services");
  const fs::path real = fs::path(STICKDRIVE_CONTENT_DIR) / "resources" / "Services" / "services.json";
  std::ifstream in(real);
  if (!in) {
    ADD_FAILURE() << "cannot read " << real;
    return;
  }
  json services = json::parse(in);
  bool found = false;
  for (auto& c : services["components"])
    if (c["type"] == "GameServicesManager") {
      // The switch is off in the shipped template; a test that wants the panel turns it on.
      EXPECT_EQ(c.value("ShowTestMenu", true), false) << "the shipped template must keep the test panel off";
      c["ShowTestMenu"] = showTestMenu;
      found = true;
    }
  EXPECT_TRUE(found) << "the services template holds no GameServicesManager";
  std::ofstream(dir_ / "resources" / "Services" / "services.json") << services.dump(2);
}

ServicesContent::~ServicesContent() {
  fs::remove_all(dir_);
}

void ServicesContent::scene(const std::string& name, const json& objects) {
  std::ofstream(dir_ / "scenes" / (name + ".json")) << json{{"objects", objects}}.dump(2);
}

GameHarness::Settings ServicesContent::settings(const std::string& firstScene, const std::string& today) const {
  GameHarness::Settings s;
  s.contentDir = dir_;
  s.firstScene = firstScene;
  s.today = today;
  return s;
}
