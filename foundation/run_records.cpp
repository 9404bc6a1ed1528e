/*
 * Keeps each level's best value and replay name in PlayerPrefs, under keys built from the scene
 * name. A win goes through settleWin, which reads the old record before writing the new one and
 * lists the scene in kRecordList. That list is how isRecordReplay finds the scenes to check, since
 * it looks at no other keys.
 */
#include "foundation/run_records.hpp"

#include <cmath>
#include <cstdio>

#include "foundation/player_prefs.hpp"
#include "levelgen/level_description.hpp"

namespace RunRecords {

namespace {
std::string bestKey(const std::string& scene) {
  return std::string(kOwnPrefix) + "best." + scene;
}
std::string replayKey(const std::string& scene) {
  return std::string(kOwnPrefix) + "record." + scene;
}
constexpr const char* kRecordList = "stickdrive.records";  // text: the record scenes, ';' after each

}  // namespace

bool isOwnKey(std::string_view key) {
  return key.substr(0, kOwnPrefix.size()) == kOwnPrefix;
}

Measure measureOf(std::string_view scene) {
  const auto level = levelgen::parseLevelName(scene);
  if (!level) return Measure::None;
  return level->mode == levelgen::LevelMode::Killer ? Measure::KillScore : Measure::Time;
}

// The -1 default stands for no record, and forget writes the same value. The negated test also
// turns away NaN, which fails every comparison.
std::optional<double> best(const std::string& scene) {
  const float stored = PlayerPrefs::GetFloat(bestKey(scene), -1);
  if (!(stored >= 0) || !std::isfinite(stored)) return std::nullopt;  // absent, or not a record at all
  return stored;
}

// Overwrites with -1 and an empty name rather than removing the keys. The scene stays in
// kRecordList, harmlessly: isRecordReplay never matches an empty name.
void forget(const std::string& scene) {
  if (!best(scene) && recordReplay(scene).empty()) return;
  PlayerPrefs::SetFloat(bestKey(scene), -1);
  PlayerPrefs::SetString(replayKey(scene), "");
}

std::string recordReplay(const std::string& scene) {
  return PlayerPrefs::GetString(replayKey(scene));
}

bool isRecordReplay(const std::string& file) {
  if (file.empty()) return false;
  const std::string list = PlayerPrefs::GetString(kRecordList);
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = list.find(';', at);
    const std::string scene = list.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!scene.empty() && recordReplay(scene) == file) return true;
    // A last entry without a closing ';' has been checked by now, so the walk can stop.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return false;
}

Outcome settleWin(const std::string& scene, double value, const std::string& replayFile) {
  Outcome o;
  o.measure = measureOf(scene);
  o.value = value;
  // An unmeasured scene leaves before the store is touched, with newRecord false.
  if (o.measure == Measure::None) return o;
  o.previous = best(scene);
  // Compared as stored (32-bit), so a run exactly as good as the record does not beat it by rounding.
  const float mine = static_cast<float>(value);
  const bool better = !o.previous || (o.measure == Measure::Time ? mine < static_cast<float>(*o.previous)
                                                                 : mine > static_cast<float>(*o.previous));
  o.newRecord = better;
  // Widened from the float, so it equals what best() returns later: 23.45 becomes about
  // 23.4500008.
  o.best = better ? static_cast<double>(mine) : *o.previous;
  if (better) {
    PlayerPrefs::SetFloat(bestKey(scene), static_cast<float>(value));
    // Written even when empty, so a new record never keeps the ghost of the one it replaced.
    PlayerPrefs::SetString(replayKey(scene), replayFile);
    const std::string list = PlayerPrefs::GetString(kRecordList);
    // The added ';' lets the first entry match too, and whole names are compared: "lv1" is not
    // found in "lv11;".
    if ((";" + list).find(";" + scene + ";") == std::string::npos)
      PlayerPrefs::SetString(kRecordList, list + scene + ";");
  }
  return o;
}

std::string formatValue(Measure measure, double value) {
  char buf[32];
  if (measure == Measure::Time)
    std::snprintf(buf, sizeof buf, "%.2f 秒", value);
  else
    std::snprintf(buf, sizeof buf, "%.0f", value);
  return buf;
}

std::string bestText(const std::string& scene) {
  const auto b = best(scene);
  if (!b) return "";
  return "最佳 " + formatValue(measureOf(scene), *b);
}

bool ghostHidden() {
  return PlayerPrefs::GetInt(kGhostHidden) == 1;
}

void setGhostHidden(bool hidden) {
  PlayerPrefs::SetInt(kGhostHidden, hidden ? 1 : 0);
}

}  // namespace RunRecords
