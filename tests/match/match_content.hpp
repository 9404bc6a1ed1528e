#pragma once
// A small content folder of its own for a match test: scenes and templates written by the test,
// and the game's real "Canvas" panel set copied in where the test wants it.
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/game_harness.hpp"

namespace matchtest {

class TempContent {
 public:
  TempContent();
  ~TempContent();
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  const std::filesystem::path& root() const { return root_; }
  void scene(const std::string& name, const std::string& json);
  void resource(const std::string& path, const std::string& json);
  // Copies the game's own panel set template.
  void copyRealCanvas();

 private:
  std::filesystem::path root_;
};

// A scene with a camera, an event system and the start-up component of the panels.
std::string plainScene();

// A whole game on this content, with `scene` loaded and started.
std::unique_ptr<GameHarness> startGame(const TempContent& content, const std::string& scene);

}  // namespace matchtest
