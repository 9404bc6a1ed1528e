/*
 * Turns level descriptions into loadable scenes and runs drives on them. save, play and testDrive
 * go through publish, which builds the scene with sceneOf and hands it to the content library
 * under the level's name, so a later loadScene finds it. Drives set the return scene, the mode of
 * play and the time scale before loading. An autopilot drive is carried across the load in trial_:
 * sceneLoaded matches it to its load, lateUpdate watches for its end, and endTrial records the
 * result and goes back to the editor.
 */
#include "editor/workshop.hpp"

#include <cstdio>

#include "foundation/game_mode.hpp"
#include "foundation/own_level_play.hpp"
#include "foundation/process_statics.hpp"
#include "foundation/run_records.hpp"
#include "levelgen/level_writer.hpp"
#include "levelgen/scene_builder.hpp"
#include "match/panel_set.hpp"
#include "match/run_end.hpp"
#include "platform/content/content_library.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/runtime/runtime.hpp"

namespace editor {

using levelgen::LevelDescription;
using levelgen::LevelMode;

namespace {

// The autopilot gets the time a steady 4 m/s would need to the flag, and 20 s to spare.
double trialTimeLimit(const LevelDescription& level) {
  // A flag 400 m past the start gives 20 + 100 = 120 s; one behind the start still gives the 20 s.
  return 20 + std::max(0.0, level.flag - level.start) / 4;
}

// Returns the static itself, so testDrive can write through it; killer and bonus levels share the
// arena one.
int& vehicleOf(LevelMode mode) {
  return mode == LevelMode::Survival ? ProcessStatics::survivalVehicle : ProcessStatics::arenaVehicle;
}

GameMode gameModeOf(LevelMode mode) {
  switch (mode) {
    case LevelMode::Survival:
      return GameMode::Survival;
    case LevelMode::Killer:
      return GameMode::Killer;
    case LevelMode::Bonus:
      return GameMode::Bonus;
  }
  return GameMode::None;
}

// The panel set decides which panels and buttons a match shows by the mode of play. Set before the
// level loads, as the main menu's mode buttons do: a run's start state (and so its replay) holds it.
void setModeOfPlay(LevelMode mode) {
  if (PanelSet* panels = PanelSet::findOrCreate()) panels->setGameMode(gameModeOf(mode));
}

}  // namespace

std::string TrialResult::text() const {
  char buf[96];
  if (finished)
    std::snprintf(buf, sizeof buf, "自动驾驶 到达终点 %.2f 秒 (车辆 %d)", seconds, vehicle);
  else
    std::snprintf(buf, sizeof buf, "自动驾驶 没能到达终点 (车辆 %d)", vehicle);
  return buf;
}

Workshop::Workshop(engine::Engine& engine, engine::ContentLibrary& content, std::filesystem::path dataDir)
    : engine_(engine), content_(content), contentDir_(content.root()), levels_(dataDir / kMyLevelsFolder) {}

Workshop& Workshop::install(engine::Runtime& runtime) {
  engine::Engine& engine = runtime.engine();
  if (Workshop* made = of(engine)) return *made;
  // The engine owns the workshop through addSystem; the raw pointer stays usable for provide and
  // the loop below.
  auto* workshop = new Workshop(engine, runtime.content(), runtime.prefs().file().parent_path());
  engine.addSystem(std::unique_ptr<engine::EngineSystem>(workshop));
  engine.provide<Workshop>(workshop);
  for (const MyLevels::Entry& entry : workshop->levels_.list()) {
    if (!entry.error.empty()) {
      // A level that can't be read or built is logged and skipped, so one bad file doesn't keep
      // the others from loading.
      engine::Log::line("my levels: " + entry.error);
      continue;
    }
    auto level = workshop->levels_.load(entry.scene);
    if (auto made = level ? workshop->publish(*level) : engine::fail(level.error()); !made)
      engine::Log::line("my levels: " + made.error());
  }
  return *workshop;
}

Workshop* Workshop::of(engine::Engine& engine) {
  return engine.service<Workshop>();
}

engine::Result<levelgen::Json> Workshop::sceneOf(const LevelDescription& level, bool withFrame) const {
  // Without the frame the generator gets an empty object list, so the result holds what it makes
  // from the description alone.
  levelgen::Json frame = {{"objects", levelgen::Json::array()}};
  if (withFrame) {
    auto loaded = levelgen::loadFrame(contentDir_, level.mode());
    if (!loaded) return engine::fail(loaded.error());
    frame = std::move(loaded).value();
  }
  auto made = levelgen::generateFromDescription(level, frame, level.name);
  if (!made) return engine::fail(made.error());
  return std::move(made->scene);
}

engine::Result<void> Workshop::publish(const LevelDescription& level) {
  auto scene = sceneOf(level, true);
  if (!scene) return engine::fail(scene.error());
  // The text round trip turns levelgen's Json into the nlohmann::json handed to the library.
  content_.putScene(level.name, nlohmann::json::parse(scene->dump()));
  return {};
}

engine::Result<void> Workshop::play(const std::string& scene, const std::string& returnScene) {
  auto level = levels_.load(scene);
  if (!level) return engine::fail(level.error());
  // Built again from the file at each play, so the scene matches what is saved now.
  if (auto made = publish(*level); !made) return made;
  OwnLevelPlay::setReturnScene(returnScene);
  setModeOfPlay(level->mode());
  engine_.setTimeScale(1);
  engine_.loadScene(scene);
  return {};
}

void Workshop::open(LevelDescription level, bool readOnly) {
  draft_.emplace(std::move(level));
  readOnly_ = readOnly;
  view_ = EditorView{};
  // Puts the view 25 m past the start but not left of 20: a start at 0 gives 25, a start at -10
  // gives 20.
  view_.centreX = std::max(20.0, draft_->level().start + 25);
}

void Workshop::openNew(LevelMode mode) {
  // Indexed by the mode's number, so the titles must keep the order of LevelMode and a new mode
  // needs its own.
  static const char* kTitles[] = {"我的生存关卡", "我的杀手关卡", "我的赛车关卡"};
  open(newLevel(levels_.freeName(mode), kTitles[static_cast<int>(mode)]), false);
}

engine::Result<void> Workshop::save() {
  if (!draft_) return engine::fail("no level is open");
  if (readOnly_) {
    LevelDescription copy = draft_->level();
    copy.name = levels_.freeName(copy.mode());
    copy.title = copy.title.empty() ? copy.name : copy.title + " (副本)";
    // Saved before it is opened: if writing fails, the shipped level stays open and read-only.
    if (auto saved = levels_.save(copy); !saved) return saved;
    // open() resets the view, so it is kept aside and put back; the copy then appears at the same
    // place and zoom.
    const EditorView view = view_;
    open(std::move(copy), false);
    view_ = view;
  } else {
    // An unchanged level keeps its records and isn't published again; a new one with no file yet
    // is still written.
    if (!draft_->modified() && std::filesystem::exists(levels_.fileOf(draft_->level().name))) return {};
    if (auto saved = levels_.save(draft_->level()); !saved) return saved;
    RunRecords::forget(draft_->level().name);
  }
  // Reached only once the file is written. An error from publish therefore means the level is
  // saved but its scene wasn't renewed.
  draft_->markSaved();
  return publish(draft_->level());
}

int Workshop::vehicle() const {
  if (!draft_) return 0;
  // Slot 0 is for survival, slot 1 for killer and bonus together; -1 means nothing chosen yet.
  const int chosen = testVehicles_[draft_->mode() == LevelMode::Survival ? 0 : 1];
  return chosen >= 0 ? chosen : vehicleOf(draft_->mode());
}

void Workshop::setVehicle(int vehicle) {
  if (draft_) testVehicles_[draft_->mode() == LevelMode::Survival ? 0 : 1] = std::clamp(vehicle, 0, 5);
}

engine::Result<void> Workshop::testDrive(bool byAutopilot) {
  if (!draft_) return engine::fail("no level is open");
  if (readOnly_) return engine::fail("a shipped level is driven from its own menu; save a copy to drive it here");
  if (byAutopilot && !pilot_) return engine::fail("there is no autopilot in this game");
  if (auto saved = save(); !saved) return saved;
  const LevelDescription& level = draft_->level();
  OwnLevelPlay::setReturnScene(OwnLevelPlay::kEditorScene);
  // Any vehicle may try the player's own level, which pays nothing; the one they drive elsewhere,
  // bought in the shop or picked in the garage, is theirs again once the drive is left.
  if (!playersVehicles_) playersVehicles_ = {ProcessStatics::survivalVehicle, ProcessStatics::arenaVehicle};
  vehicleOf(level.mode()) = vehicle();
  // The load asked for below is expected to be the next one, so its number is the present count
  // plus one; sceneLoaded drops the trial if another load comes instead.
  if (byAutopilot)
    trial_ = Trial{level.name, engine_.sceneLoadCount() + 1, 0, trialTimeLimit(level), vehicleOf(level.mode())};
  setModeOfPlay(level.mode());
  engine_.setTimeScale(1);
  engine_.loadScene(level.name);
  return {};
}

void Workshop::sceneLoaded(engine::Engine& engine) {
  const std::string& scene = engine.sceneName();
  // A level loaded some other way (by name, from a tool) still plays in its own mode.
  if (OwnLevelPlay::isOwnLevel(scene)) setModeOfPlay(levelgen::levelModeOf(scene));
  // Waits for a scene that isn't an own level, so a retry of the drive keeps the test vehicle.
  if (!OwnLevelPlay::isOwnLevel(scene) && playersVehicles_) {
    ProcessStatics::survivalVehicle = playersVehicles_->first;
    ProcessStatics::arenaVehicle = playersVehicles_->second;
    playersVehicles_.reset();
  }
  if (trial_) {
    // The load number is compared as well as the name, because a restart loads the same scene
    // again and must end the trial.
    if (scene == trial_->scene && engine.sceneLoadCount() == trial_->load) {
      trial_->startedAt = engine.time().time;
      // Serial of the last ending already known: if it is 7, only 8 or later can end this trial.
      trial_->endingsBefore = RunEnd::lastRun() ? RunEnd::lastRun()->serial : 0;
      if (pilot_) pilot_(engine, true);
    } else {
      trial_.reset();  // left before it ended
      if (pilot_) pilot_(engine, false);
    }
  }
}

void Workshop::lateUpdate(engine::Engine& engine) {
  // Once another load is pending the drive is being left, and sceneLoaded settles the trial.
  if (!trial_ || engine.sceneLoadCount() != trial_->load || engine.sceneLoadPending()) return;
  const auto& run = RunEnd::lastRun();
  if (run && run->serial > trial_->endingsBefore && run->load == trial_->load) {
    endTrial(engine, run->won);
    return;
  }
  if (engine.time().time - trial_->startedAt > trial_->timeLimit) endTrial(engine, false);
}

void Workshop::endTrial(engine::Engine& engine, bool finished) {
  const auto& run = RunEnd::lastRun();
  TrialResult result;
  result.scene = trial_->scene;
  result.vehicle = trial_->vehicle;
  result.finished = finished;
  // Prefers the run's own time when it belongs to this load and isn't negative; otherwise, as
  // after a timeout with no ending, the time since the scene loaded.
  result.seconds =
      run && run->load == trial_->load && run->seconds >= 0 ? run->seconds : engine.time().time - trial_->startedAt;
  lastTrial_ = result;
  engine::Log::line("editor: " + result.text());
  // Cleared after its last use and before the editor loads, so sceneLoaded finds no trial to
  // abandon.
  trial_.reset();
  if (pilot_) pilot_(engine, false);
  engine.setTimeScale(1);
  if (content_.sceneExists(OwnLevelPlay::kEditorScene)) engine.loadScene(OwnLevelPlay::kEditorScene);
}

}  // namespace editor
