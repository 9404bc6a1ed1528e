#pragma once
// One recorded run: everything a fresh game needs to re-simulate it exactly, and the state it ended
// in. A run goes from the load of a level scene to its win or fail panel.
//
// Start state: the scene, the random seed the run began with, the date the game saw, the UI's screen
// size, what the game says about itself (vehicle, mode; `context`), the whole preference store, the
// process-wide statics, the texts of the labels kept across scene loads, the host rewards that had a
// callback, and what input was held down.
// The run: every input event that reached the game, with its frame (1 = the first frame of the run),
// the screen sizes the UI saw, and the poses of the vehicle's parts (for drawing a ghost).
// The end: the run's length in frames, its outcome, its game time and the state hash at its end.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/input.hpp"
#include "platform/core/result.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/replay/state_hash.hpp"

namespace engine::replay {

// The longest run the game keeps (four hours at 60 frames a second; a longer one, say a level left
// paused all day, is not recorded), and the largest replay file it reads.
constexpr std::uint32_t kLongestRunFrames = 4 * 60 * 60 * 60;
constexpr std::uintmax_t kLargestReplayBytes = 64u << 20;

struct RecordedInput {
  std::uint32_t frame = 0;
  InputEvent event;
};

struct ScreenChange {
  std::uint32_t frame = 0;
  Vec2 size;
};

// Poses of some parts of one object tree, every `interval` frames from the run's first frame.
struct PoseTrack {
  struct Pose {
    float x = 0, y = 0, rotation = 0;  // world position and rotation in degrees
  };
  std::uint32_t interval = 2;
  std::vector<std::string> parts;  // paths below the tracked root; "" is the root itself
  std::vector<Pose> poses;         // parts.size() poses per sample, sample after sample

  std::size_t samples() const { return parts.empty() ? 0 : poses.size() / parts.size(); }
  // Part `part` at `frame` (may fall between samples: interpolated; past the end: the last pose).
  Pose at(std::size_t part, double frame) const;
};

struct Replay {
  std::string gameVersion;
  std::string scene;
  std::uint64_t seed = 0;
  std::string today;  // YYYY-MM-DD
  Vec2 screen{1280, 720};
  float timeScale = 1;
  std::map<std::string, std::string> context;
  std::vector<std::pair<std::string, PrefValue>> prefs;
  std::vector<std::pair<std::string, std::string>> statics;    // name, value as JSON
  std::vector<std::pair<std::string, std::string>> keptTexts;  // label path, text
  std::vector<std::string> rewardKeys;
  std::vector<std::string> keptRoots;  // names of the objects kept across loads
  HeldInput held;

  std::vector<RecordedInput> inputs;
  std::vector<ScreenChange> screens;
  PoseTrack poses;

  std::uint32_t frames = 0;  // the run ended during this frame
  std::string outcome;       // "win" or "fail"
  double gameSeconds = 0;    // game time from the start to the end
  StateHash endHash;

  // Not part of the file: the name the game gave the run's file (see ReplaySystem::setRunFileName).
  std::string fileName;

  std::string contextValue(const std::string& key) const {
    auto it = context.find(key);
    return it == context.end() ? std::string() : it->second;
  }
};

std::vector<std::uint8_t> encodeReplay(const Replay& replay);
// A damaged or foreign file, or one claiming a run no game could have recorded, is an error saying
// so; the version is not judged here.
Result<Replay> decodeReplay(const std::vector<std::uint8_t>& bytes);

// Reads a replay file and refuses one recorded by another version of the game than `gameVersion`.
// Every error names the file.
Result<Replay> readReplay(const std::filesystem::path& file, const std::string& gameVersion);
// Writes through a temporary file and a rename, so a crash never leaves half a replay.
Result<void> writeReplay(const std::filesystem::path& file, const Replay& replay);

}  // namespace engine::replay
