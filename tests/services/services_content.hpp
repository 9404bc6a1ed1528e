#pragma once
// A small content folder of a test's own: the game's real services template (optionally with its
// test panel switched on) and little scenes written by the test around it.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/content_folder.hpp"
#include "tests/support/game_harness.hpp"

class ServicesContent {
 public:
  explicit ServicesContent(bool showTestMenu = false);

  const std::filesystem::path& dir() const { return folder_.root(); }
  void scene(const std::string& name, const nlohmann::json& objects);
  // Harness settings on this folder, starting in `firstScene` on `today` ("YYYY-MM-DD").
  GameHarness::Settings settings(const std::string& firstScene, const std::string& today = "2026-03-14") const;

  // A root object holding the services, as the menu places it.
  static nlohmann::json services() { return {{"template", "Services/services"}}; }
  static nlohmann::json eventSystem() { return {{"name", "EventSystem"}, {"components", {{{"type", "EventSystem"}}}}}; }

 private:
  ContentFolder folder_{"services"};
};
