#pragma once
// Golden runs: a few scripted runs kept under tests/golden, each a driver script (NAME.script) and the
// replay it records (NAME.sdreplay). CI plays every replay back and checks it ends in its recorded
// state; when a change to physics or content is meant, stickdrive-golden records them again and says
// which ones changed.
//
// A script is the automation driver's commands, played from the game's start at the menu, plus two of
// the golden runs' own, `vehicle garage|shop N`, which chooses the vehicle the next run drives, and
// the autopilot's `autopilot on|off`. The script runs until its run has ended (or its commands run out).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/result.hpp"
#include "platform/replay/replay.hpp"

namespace golden {

inline constexpr const char* kToday = "2026-12-24";
inline constexpr std::uint64_t kSeed = 20261224;

// The scripts of a golden folder, by name, sorted.
std::vector<std::string> scriptNames(const std::filesystem::path& folder);

// Plays a script in a fresh headless game (its own scratch data folder) and returns the run it
// recorded.
engine::Result<engine::replay::Replay> record(const std::filesystem::path& script,
                                              const std::filesystem::path& contentDir, const std::string& gameVersion);

}  // namespace golden
