#include "game/headless_game.hpp"

#include "editor/workshop.hpp"
#include "game/register_game.hpp"

engine::Result<HeadlessGame> HeadlessGame::start(HeadlessGameSettings settings) {
  HeadlessGame game;
  game.dataDir_ = settings.dataDir;
  if (game.dataDir_.empty()) {
    auto scratch = engine::TempFolder::make("game");
    if (!scratch) return engine::fail(scratch.error());
    game.scratch_.emplace(std::move(scratch).value());
    game.dataDir_ = game.scratch_->path();
  }
  engine::RuntimeOptions options;
  options.contentDir = std::move(settings.contentDir);
  options.dataDir = game.dataDir_;
  options.seed = settings.seed;
  options.today = settings.today;
  options.hostTransport = std::move(settings.host);
  options.renderer = std::move(settings.renderer);
  options.logFile = false;  // the log reaches whoever listens to it, never a file of the data folder
  auto made = engine::Runtime::create(std::move(options), registerGameComponents);
  if (!made) return engine::fail(made.error());
  game.runtime_ = std::move(made).value();
  editor::Workshop::install(*game.runtime_);  // the player's own levels load by name, as in the game
  return game;
}

void HeadlessGame::frames(int n) {
  for (int i = 0; i < n; ++i) runtime_->frame(1.0 / 60);
}
