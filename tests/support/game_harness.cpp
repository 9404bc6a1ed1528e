/*
 * Runs one game per harness and turns the text that its event stream writes into JSON events.
 * Commands pass through run(), which executes them line by line and has take() parse what each one
 * added to out_; the queries either send a print command through value() or filter the history in
 * events_. A restart rebuilds the stream, the game and the driver, but out_, read_, line_ and
 * events_ carry on, so the history spans both games until clearEvents() empties it.
 */
#include "tests/support/game_harness.hpp"

#include <gtest/gtest.h>

#include "editor/workshop.hpp"
#include "game/autopilot/autopilot_commands.hpp"
#include "game/autopilot/autopilot_system.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

GameHarness::GameHarness() : GameHarness(Settings{}) {}

// The defaults are written back into settings_, so a restart finds the same data folder again. The
// scratch folder is made only when no dataDir was named, and lives as long as the harness.
GameHarness::GameHarness(Settings settings) : settings_(std::move(settings)) {
  if (settings_.contentDir.empty()) settings_.contentDir = STICKDRIVE_CONTENT_DIR;
  if (settings_.dataDir.empty()) {
    scratch_ = std::make_unique<ScratchFolder>("game");
    settings_.dataDir = scratch_->path() / "data";
  }
  start();
}

GameHarness::~GameHarness() {
  driver_.reset();
  game_.reset();
}

void GameHarness::start() {
  // The old stream can be replaced here because stop() has already destroyed the driver and the
  // game, whose host transport was built on it too.
  stream_ = std::make_unique<engine::EventStream>(out_);
  HeadlessGameSettings s;
  s.contentDir = settings_.contentDir;
  s.dataDir = settings_.dataDir;
  s.seed = settings_.seed;
  if (!settings_.noHost) s.host = engine::makeDriverHostTransport(*stream_);
  if (!settings_.today.empty()) s.today = engine::parseIsoDate(settings_.today);
  auto made = HeadlessGame::start(std::move(s));
  if (!made) {
    ADD_FAILURE() << made.error();
    // runtime() and engine() dereference game_ unchecked, so the test cannot go on without a game;
    // the failure is recorded first to keep the reason visible.
    std::abort();
  }
  game_.emplace(std::move(made).value());
  driver_ = std::make_unique<engine::Driver>(runtime(), *stream_);
  autopilot::addAutopilotCommands(*driver_);
  if (auto* workshop = editor::Workshop::of(engine())) workshop->setPilot(autopilot::switchPilot);
  if (!settings_.firstScene.empty()) {
    if (auto r = engine().loadSceneNow(settings_.firstScene); !r) ADD_FAILURE() << r.error();
  }
  // Moves the start-up events into the history, so that the first run() returns only what its own
  // commands produced.
  take();
}

void GameHarness::stop() {
  driver_.reset();
  // Closed explicitly rather than left to the reset below, so that an error while closing fails
  // the test.
  if (auto r = runtime().close(); !r) ADD_FAILURE() << r.error();
  game_.reset();
}

void GameHarness::restart() {
  stop();
  start();
}

void GameHarness::restart(Settings next) {
  // A dataDir given in `next` is ignored. Seed, day, first scene and noHost are not carried over:
  // what `next` leaves out falls back to its default, such as seed 1.
  next.dataDir = settings_.dataDir;
  if (next.contentDir.empty()) next.contentDir = settings_.contentDir;
  stop();
  settings_ = std::move(next);
  start();
}

// out_ is never emptied; read_ marks how far it has been parsed. With read_ at 120 and 150
// characters in out_, only the last 30 are parsed, and read_ becomes 150.
std::vector<json> GameHarness::take() {
  std::vector<json> fresh;
  const std::string all = out_.str();
  std::istringstream in(all.substr(read_));
  read_ = all.size();
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) fresh.push_back(json::parse(line));
  for (auto& e : fresh) events_.push_back(e);
  return fresh;
}

std::vector<json> GameHarness::run(const std::string& commands, bool errorsAllowed) {
  std::vector<json> produced;
  std::istringstream in(commands);
  for (std::string line; std::getline(in, line);) {
    // Counts on across calls and restarts, blank lines included, so a line number in an error
    // event refers to the whole life of the harness.
    ++line_;
    auto r = driver_->execute(line, line_);
    if (!r) {
      // Written to the stream before take(), so a failed command's error is among the returned
      // events even when errors are allowed.
      stream_->event("error", {{"line", line_}, {"message", r.error()}});
      if (!errorsAllowed) ADD_FAILURE() << "command \"" << line << "\" failed: " << r.error();
    }
    for (auto& e : take()) produced.push_back(e);
  }
  return produced;
}

// The first "value" event wins. Without one the test fails and the result is a JSON null, on which
// the typed get in active(), timeScale() or scene() throws.
json GameHarness::value(const std::string& command) {
  for (auto& e : run(command))
    if (e["event"] == "value") return e["value"];
  ADD_FAILURE() << "no answer to \"" << command << "\"";
  return nullptr;
}

std::vector<std::string> GameHarness::hostMessages() const {
  std::vector<std::string> out;
  for (auto& e : events_)
    if (e["event"] == "host") out.push_back(e["text"]);
  return out;
}

bool GameHarness::active(const std::string& path) {
  return value("print active " + path).get<bool>();
}

float GameHarness::timeScale() {
  return value("print state")["timeScale"].get<float>();
}

std::string GameHarness::scene() {
  return value("print state")["scene"].get<std::string>();
}

std::vector<std::string> GameHarness::sounds() const {
  std::vector<std::string> out;
  for (auto& e : events_)
    if (e["event"] == "sound")
      out.push_back(e["op"].get<std::string>() + " " + e["source"].get<std::string>() +
                    (e.contains("clip") ? " " + e["clip"].get<std::string>() : ""));
  return out;
}

std::vector<std::string> GameHarness::logLines() const {
  std::vector<std::string> out;
  for (auto& e : events_)
    if (e["event"] == "log") out.push_back(e["text"]);
  return out;
}
