#pragma once
// The player's records, one per level, kept under keys of our own ("stickdrive." + ...) that never
// meet the game's fixed keys: the best time of each survival level ("lv…") and race ("race…"), the
// best kill score of each killer map ("map…"), and the replay file of the record run (its ghost). The
// levels players make ("mylv…", "mymap…", "myrace…") are measured as their mode's and keep records of
// their own.
//
// A faster time (or a higher kill score) replaces the record; an equal or worse one does not.
#include <optional>
#include <string>
#include <string_view>

namespace RunRecords {

inline constexpr std::string_view kOwnPrefix = "stickdrive.";
inline constexpr const char* kGhostHidden = "stickdrive.ghost.hidden";  // int: 1 = the ghost is not drawn

// Keys of our own bookkeeping, left out of a run's hashed state.
bool isOwnKey(std::string_view key);

enum class Measure { Time, KillScore, None };
// What a level is measured by: time for "lv…" and "race…", kill score for "map…".
Measure measureOf(std::string_view scene);

struct Outcome {
  Measure measure = Measure::None;
  double value = 0;                // this run's time in seconds, or its kill score
  std::optional<double> previous;  // the record before this run
  double best = 0;                 // the record after it
  bool newRecord = false;
};

// Settles a won run: compares it with the level's record and, when it is better, stores it and the
// name of its replay file (empty: no file).
Outcome settleWin(const std::string& scene, double value, const std::string& replayFile);

std::optional<double> best(const std::string& scene);
// Forgets a level's record and its ghost (the player changed the level: the record run drove another
// road).
void forget(const std::string& scene);
std::string recordReplay(const std::string& scene);
// The name of every record run's replay file (they are kept when old runs are removed).
bool isRecordReplay(const std::string& file);

// "23.45 秒" / "120" (a level's measure written for a label).
std::string formatValue(Measure measure, double value);
// For a level button: "最佳 23.45 秒", "最佳 120", or "" before the first win.
std::string bestText(const std::string& scene);

bool ghostHidden();
void setGhostHidden(bool hidden);

}  // namespace RunRecords
