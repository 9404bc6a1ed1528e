#include "match/run_end.hpp"

#include <algorithm>

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/run_records.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/replay/replay_library.hpp"
#include "platform/replay/replay_system.hpp"
#include "platform/ui/text.hpp"

namespace {

// Every ending routine waits one second of game time after the moment that decides the run (the
// flag, a fall) before it asks for its panel: the run's time stops at that moment.
constexpr double kSettleSeconds = 1.0;

void setText(engine::GameObject* card, const char* path, const std::string& text) {
  if (!card) return;
  if (engine::GameObject* o = card->find(path))
    if (auto* t = o->getComponent<engine::Text>()) t->text = text;
}

void setChildShown(engine::GameObject* card, const char* path, bool shown) {
  if (!card) return;
  if (engine::GameObject* o = card->find(path)) o->setActive(shown);
}

engine::replay::ReplaySystem* replays() {
  engine::Engine* e = engine::Engine::current();
  return e ? engine::replay::ReplaySystem::of(*e) : nullptr;
}

// The file the run being recorded is saved under (none while a replay plays).
std::string nameRunFile(engine::replay::ReplaySystem& rs) {
  if (!rs.recording()) return "";
  auto* library = engine::Engine::current()->service<engine::replay::ReplayLibrary>();
  if (!library) return "";
  std::string file = library->nextName(rs.runScene());
  rs.setRunFileName(file);
  return file;
}

std::optional<RunEnd::LastRun>& last() {
  static std::optional<RunEnd::LastRun> run;
  return run;
}

// Told before anything else: a run without a recording (a test's, a tool's) ends too.
void remember(bool won) {
  engine::Engine* e = engine::Engine::current();
  if (!e) return;
  auto* rs = engine::replay::ReplaySystem::of(*e);
  const double seconds = rs && rs->inRun() && !rs->runEnded() ? std::max(0.0, rs->runSeconds() - kSettleSeconds) : -1;
  const std::uint64_t serial = last() ? last()->serial + 1 : 1;
  last() = RunEnd::LastRun{serial, e->sceneName(), e->sceneLoadCount(), won, seconds};
}

}  // namespace

const std::optional<RunEnd::LastRun>& RunEnd::lastRun() {
  return last();
}

void RunEnd::won(engine::GameObject* panel) {
  remember(true);
  engine::GameObject* card = panel ? panel->find("panelimg") : nullptr;
  auto* rs = replays();
  const bool counted = rs && rs->inRun() && !rs->runEnded();
  setChildShown(card, "btnReplay", rs && (rs->recording() || rs->playing()));
  if (!counted) {
    // Not a run from its start (a test's panel, a second ending of the same run): no record to show.
    if (!rs || !rs->runEnded()) {
      setText(card, "lbRunTime", "");
      setText(card, "lbBest", "");
      setChildShown(card, "lbNewRecord", false);
    }
    return;
  }
  const std::string scene = rs->runScene();
  const RunRecords::Measure measure = RunRecords::measureOf(scene);
  double value = 0;
  if (measure == RunRecords::Measure::Time) {
    value = std::max(0.0, rs->runSeconds() - kSettleSeconds);
  } else if (measure == RunRecords::Measure::KillScore) {
    const auto before = rs->startValue(PrefKeys::ScoreKill);
    const int start = before && std::holds_alternative<int>(*before) ? std::get<int>(*before) : 0;
    value = static_cast<double>(PlayerPrefs::GetInt(PrefKeys::ScoreKill)) - start;
  }
  const std::string file = nameRunFile(*rs);
  const RunRecords::Outcome outcome = RunRecords::settleWin(scene, value, file);
  rs->endRun("win");
  if (measure == RunRecords::Measure::None) return;
  const char* caption = measure == RunRecords::Measure::Time ? "用时 " : "本局 ";
  setText(card, "lbRunTime", caption + RunRecords::formatValue(measure, outcome.value));
  setText(card, "lbBest", "最佳 " + RunRecords::formatValue(measure, outcome.best));
  setChildShown(card, "lbNewRecord", outcome.newRecord);
}

void RunEnd::failed() {
  remember(false);
  auto* rs = replays();
  if (!rs || !rs->inRun() || rs->runEnded()) return;
  nameRunFile(*rs);
  rs->endRun("fail");
}

void RunEnd::watchAgain() {
  auto* rs = replays();
  if (!rs || !rs->lastRecorded()) {
    engine::Log::line("replay: there is no run to watch again");
    return;
  }
  if (rs->playing()) return;
  if (auto started = rs->play(*rs->lastRecorded(), true); !started)
    engine::Log::line("replay: cannot watch the run again: " + started.error());
}
