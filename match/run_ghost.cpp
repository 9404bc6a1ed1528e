/*
 * Turns the replay of a level's record run into a ghost vehicle and keeps one reference to it for
 * the whole process. spawnForRun sets that reference; toggle and present read it.
 */
#include "match/run_ghost.hpp"

#include <memory>

#include "foundation/run_records.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/replay/ghost.hpp"
#include "platform/replay/replay.hpp"

namespace {
engine::ObjectRef& ghost() {
  static engine::ObjectRef current;
  return current;
}
}  // namespace

void RunGhost::spawnForRun(engine::Engine& engine, const std::filesystem::path& folder, const std::string& version) {
  // Dropped first, so that each early return below leaves no ghost of an earlier run behind.
  ghost() = {};
  const std::string file = RunRecords::recordReplay(engine.sceneName());
  if (file.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(folder / file, ec)) return;  // a record from another data folder
  auto record = engine::replay::readReplay(folder / file, version);
  if (!record) {
    engine::Log::line("ghost: " + record.error());
    return;
  }
  // The recorded poses only fit the scene they were driven in.
  if (record->scene != engine.sceneName()) return;
  auto track = std::make_shared<const engine::replay::PoseTrack>(std::move(record->poses));
  auto made = engine::replay::spawnGhost(engine, record->contextValue("vehicle"), track);
  if (!made) {
    engine::Log::line("ghost: " + made.error());
    return;
  }
  // The ghost is made even when it is switched off, so toggle can show it in the middle of a run.
  ghost() = engine::ObjectRef(*made);
  (*made)->setActive(!RunRecords::ghostHidden());
}

void RunGhost::toggle() {
  const bool hidden = !RunRecords::ghostHidden();
  RunRecords::setGhostHidden(hidden);
  if (engine::GameObject* g = ghost().get()) g->setActive(!hidden);
}

std::string RunGhost::switchText() {
  return RunRecords::ghostHidden() ? "幽灵 关" : "幽灵 开";
}

bool RunGhost::present() {
  return ghost().get() != nullptr;
}
