#pragma once
// What the match tests share: a plain scene for a content folder of the test's own (the game's real
// "Canvas" panel set copied in with copyFromGame("resources/Canvas.json") where a test wants it), and
// a whole game started on it.
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/content_folder.hpp"
#include "tests/support/game_harness.hpp"

namespace matchtest {

// A scene with a camera, an event system and the start-up component of the panels.
std::string plainScene();

// A whole game on this content, with `scene` loaded and started.
std::unique_ptr<GameHarness> startGame(const ContentFolder& content, const std::string& scene);

}  // namespace matchtest
