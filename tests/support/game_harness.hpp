#pragma once
// A whole game for a test: the real content folder, a fresh data folder, every engine facility
// headless, and the automation driver, so a test can say what a player does ("click", "key down
// left", "host RewardX") and then read the store, the host messages, the labels and the time scale.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/headless_game.hpp"
#include "platform/automation/driver.hpp"
#include "platform/runtime/runtime.hpp"
#include "tests/support/scratch_folder.hpp"

class GameHarness {
 public:
  struct Settings {
    std::filesystem::path contentDir;  // default: the source tree's content
    std::filesystem::path dataDir;     // default: a fresh temporary folder, removed afterwards
    std::uint64_t seed = 1;
    std::string today;       // "YYYY-MM-DD", or empty for the real date
    std::string firstScene;  // loaded at start when not empty
    bool noHost = false;     // no host at all, as the game runs by default; else the driver is the host
  };

  GameHarness();
  explicit GameHarness(Settings settings);
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  engine::Runtime& runtime() { return game_->runtime(); }
  engine::Engine& engine() { return game_->engine(); }
  const std::filesystem::path& dataDir() const { return settings_.dataDir; }

  // Runs driver commands (one a line). Fails the current test on a command error unless allowed.
  // Returns the events the commands produced.
  std::vector<nlohmann::json> run(const std::string& commands, bool errorsAllowed = false);
  // The answer of one print/find command.
  nlohmann::json value(const std::string& command);

  // Every event so far, and helpers over them.
  const std::vector<nlohmann::json>& events() const { return events_; }
  std::vector<std::string> hostMessages() const;  // texts sent to the host, in order
  std::vector<std::string> logLines() const;
  std::vector<std::string> sounds() const;  // sound events as "op source clip" ("clip" when named)
  // Short questions tests ask again and again.
  bool active(const std::string& path);  // whether the object at `path` is active in the scene
  float timeScale();
  std::string scene();  // the name of the loaded scene
  void clearEvents() { events_.clear(); }

  // Ends this "process" (store committed) and starts a new one on the same data folder.
  void restart();
  // The same with other settings (another day, first scene or seed); the data folder stays, and an
  // empty contentDir keeps the current one.
  void restart(Settings next);
  const Settings& settings() const { return settings_; }

 private:
  void start();
  void stop();  // the store committed and closed, as at the end of a process
  std::vector<nlohmann::json> take();

  Settings settings_;
  std::unique_ptr<ScratchFolder> scratch_;  // holds the data folder unless the settings name one
  std::ostringstream out_;
  std::unique_ptr<engine::EventStream> stream_;
  std::optional<HeadlessGame> game_;
  std::unique_ptr<engine::Driver> driver_;
  std::vector<nlohmann::json> events_;
  std::size_t read_ = 0;
  int line_ = 0;
};
