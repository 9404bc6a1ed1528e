#pragma once
// Runs recorded in one game and played back in another, fresh one: the checks of the replay tests.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/autopilot/autopilot_system.hpp"
#include "platform/replay/replay_system.hpp"
#include "services/run_replays.hpp"
#include "tests/support/game_harness.hpp"

namespace replaytest {

inline constexpr const char* kVersion = "test-1";

// A game with replays installed (runs are saved in its data folder).
inline std::unique_ptr<GameHarness> recordingGame(std::uint64_t seed = 7) {
  GameHarness::Settings s;
  s.seed = seed;
  s.today = "2026-12-24";
  s.firstScene = "menu";  // as the game starts
  auto h = std::make_unique<GameHarness>(s);
  RunReplays::install(h->runtime(), kVersion);
  return h;
}

inline engine::replay::ReplaySystem& replaysOf(GameHarness& h) {
  return *engine::replay::ReplaySystem::of(h.engine());
}

inline void useAutopilot(GameHarness& h, bool on) {
  autopilot::AutopilotSystem::of(h.engine()).setEnabled(h.engine(), on);
}

// Frames until the run being recorded has been saved (or the time is up); the recorded run.
inline std::shared_ptr<const engine::replay::Replay> untilRecorded(GameHarness& h, double seconds = 90) {
  auto& rs = replaysOf(h);
  const auto before = rs.lastRecorded();
  for (int i = 0; i < static_cast<int>(seconds * 60) && rs.lastRecorded() == before; ++i) h.run("frames 1");
  return rs.lastRecorded() == before ? nullptr : rs.lastRecorded();
}

// Plays a replay in a fresh game (another seed, another data folder, booted at the menu as the game
// is) and returns how it ended.
// `dataDir`, when given, is the fresh game's data folder (one holding the player's own levels).
inline engine::replay::PlayResult playInFreshGame(const engine::replay::Replay& replay,
                                                  const std::string& version = kVersion,
                                                  const std::filesystem::path& contentDir = {},
                                                  const std::filesystem::path& dataDir = {}) {
  GameHarness::Settings s;
  s.contentDir = contentDir;
  s.dataDir = dataDir;
  s.seed = 99991;
  s.firstScene = "menu";
  GameHarness h(s);
  auto& rs = RunReplays::install(h.runtime(), version, false);
  rs.setRecording(false);
  std::optional<engine::replay::PlayResult> result;
  rs.onPlayed = [&](const engine::replay::PlayResult& r) { result = r; };
  h.run("frames 1");
  auto started = rs.play(replay, false);
  EXPECT_TRUE(started.ok()) << (started ? "" : started.error());
  for (int i = 0; i < 60 * 600 && rs.playing(); ++i) h.runtime().frame(1.0 / 60);
  EXPECT_TRUE(result.has_value()) << "the replay ended";
  return result.value_or(engine::replay::PlayResult{});
}

}  // namespace replaytest
