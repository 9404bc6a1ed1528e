/*
 * Prepares the content a services test runs on. The constructor copies the game's services
 * template into the test's own folder with ShowTestMenu set as asked, scene() adds scenes beside
 * it, and settings() points a harness at the result.
 */
#include "tests/services/services_content.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using nlohmann::json;

ServicesContent::ServicesContent(bool showTestMenu) {
  const fs::path real = ContentFolder::gameContent() / "resources" / "Services" / "services.json";
  std::ifstream in(real);
  if (!in) {
    ADD_FAILURE() << "cannot read " << real;
    return;
  }
  json services = json::parse(in);
  bool found = false;
  // The loop takes references, so the edit reaches the JSON dumped below. A missing ShowTestMenu
  // counts as true in the check, so the template has to spell out false.
  for (auto& c : services["components"])
    if (c["type"] == "GameServicesManager") {
      // The switch is off in the shipped template; a test that wants the panel turns it on.
      EXPECT_EQ(c.value("ShowTestMenu", true), false) << "the shipped template must keep the test panel off";
      c["ShowTestMenu"] = showTestMenu;
      found = true;
    }
  EXPECT_TRUE(found) << "the services template holds no GameServicesManager";
  folder_.resource("Services/services", services.dump(2));
}

void ServicesContent::scene(const std::string& name, const json& objects) {
  folder_.scene(name, json{{"objects", objects}}.dump(2));
}

GameHarness::Settings ServicesContent::settings(const std::string& firstScene, const std::string& today) const {
  GameHarness::Settings s;
  s.contentDir = folder_.root();
  s.firstScene = firstScene;
  s.today = today;
  return s;
}
