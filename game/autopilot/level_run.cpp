/*
 * Steps the runtime by a fixed 1/60 s at a time and judges the world after each step until an
 * outcome is set. begin comes first, since frame refuses to run without a pilot. The first frame
 * that has a vehicle fixes the start position, the time limit and the driver's head, and the
 * finish, death, stall and time tests then follow in that order. The outcome also ends the loop:
 * once it is no longer Running, frame does nothing.
 */
#include "game/autopilot/level_run.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/process_statics.hpp"
#include "levelgen/level_description.hpp"
#include "menus/garage.hpp"
#include "platform/physics/collider2d.hpp"
#include "targets/driver_head.hpp"

namespace autopilot {

namespace {
std::string oneDecimal(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}
}  // namespace

const char* outcomeName(Outcome o) {
  switch (o) {
    case Outcome::Running:
      return "running";
    case Outcome::Finished:
      return "finished";
    case Outcome::Crashed:
      return "crashed";
    case Outcome::Stuck:
      return "stuck";
    case Outcome::OutOfTime:
      return "out of time";
    case Outcome::NoVehicle:
      return "no vehicle";
  }
  return "?";
}

bool isArenaLevel(const std::string& level) {
  return levelgen::levelModeOf(level) != levelgen::LevelMode::Survival;
}

// Whose vehicle a level is driven with: the shop's in the arena ("map…", "race…"), the garage's elsewhere.
GameMode modeOf(const std::string& level) {
  return isArenaLevel(level) ? GameMode::Killer : GameMode::Survival;
}

double timeLimitFor(double flagDistance) {
  // A flag 200 m away gives 20 + 200 / 4 = 70 s; one behind the start counts as 0 m and gives 20
  // s.
  return 20 + std::max(0.0, flagDistance) / 4;
}

std::string RunResult::summary() const {
  if (outcome == Outcome::Finished) return "finished in " + oneDecimal(time) + " s";
  // runLevel reports a failed begin as NoVehicle too, so its error text must be tested before that
  // outcome.
  if (!error.empty()) return error;
  if (outcome == Outcome::NoVehicle) return "no vehicle to drive";
  // With startX 10, x 153 and flagX 244, along is 143, total is 234 and the share is 61%, cut
  // rather than rounded. A total of 0 or less gives 0% and avoids the division.
  const double along = x - startX, total = flagX - startX;
  const int share = total > 0 ? static_cast<int>(std::clamp(along / total, 0.0, 1.0) * 100) : 0;
  std::string where = "at " + oneDecimal(along) + " m of " + oneDecimal(total) + " (" + std::to_string(share) + "%)";
  if (outcome == Outcome::OutOfTime) return "out of time (" + oneDecimal(timeLimit) + " s) " + where;
  return std::string(outcomeName(outcome)) + " " + where + " after " + oneDecimal(time) + " s";
}

LevelRun::LevelRun(engine::Runtime& runtime, RunLimits limits) : runtime_(runtime), limits_(limits) {}

engine::Result<void> LevelRun::begin(const std::string& level, int vehicle) {
  engine::Engine& engine = runtime_.engine();
  engine.setTimeScale(1);
  // With an empty name the vehicle argument is ignored, and the result takes its vehicle from the
  // choice already stored.
  if (!level.empty()) {
    ProcessStatics::chooseVehicle(modeOf(level), vehicle);
    // A fresh run: the driver of an earlier one may have died.
    ProcessStatics::driverDied = false;
    if (auto loaded = engine.loadSceneNow(level); !loaded) return loaded;
  }
  pilot_ = &AutopilotSystem::of(engine);
  // Replacing the policy also clears its memory, which setEnabled skips for a pilot that is
  // already on.
  pilot_->setSettings(limits_.pilot);
  pilot_->setEnabled(engine, true);
  result_ = RunResult{};
  result_.level = engine.sceneName();
  result_.vehicle = ProcessStatics::chosenVehicle(modeOf(result_.level));
  const auto flags = engine.findWithTag("flag");
  if (flags.empty()) return engine::fail("the level " + result_.level + " has no object tagged \"flag\"");
  flag_ = engine::ObjectRef(flags.front());
  result_.flagX = flags.front()->position().x;
  head_ = {};
  started_ = false;
  startTime_ = engine.time().time;
  framesWithoutVehicle_ = 0;
  return {};
}

double LevelRun::vehicleX() const {
  // Without a vehicle the start position stands in, so progress reads 0 and a NoVehicle result
  // records startX as x.
  return pilot_ && pilot_->hasVehicle() ? pilot_->probe().position().x : result_.startX;
}

double LevelRun::progress() const {
  const double total = result_.flagX - result_.startX;
  if (total <= 0) return 0;
  return std::clamp((vehicleX() - result_.startX) / total, 0.0, 1.0);
}

void LevelRun::decide(Outcome outcome) {
  result_.outcome = outcome;
  result_.time = runtime_.engine().time().time - startTime_;
  result_.x = vehicleX();
}

bool LevelRun::frame() {
  if (decided() || !pilot_) return false;
  engine::Engine& engine = runtime_.engine();
  runtime_.frame(1.0 / 60);
  // The count is not reset when a vehicle appears: such frames add up over the run, and the 31st
  // ends it.
  if (!pilot_->hasVehicle()) {
    // The level brings its vehicle in on its first frame.
    if (++framesWithoutVehicle_ > 30) decide(Outcome::NoVehicle);
    return !decided();
  }
  if (!started_) {
    started_ = true;
    result_.startX = bestX_ = pilot_->probe().position().x;
    bestAt_ = 0;
    // The default limit needs the spawn position, so it cannot be worked out in begin.
    result_.timeLimit = limits_.timeLimit > 0 ? limits_.timeLimit : timeLimitFor(result_.flagX - result_.startX);
    engine::GameObject* vehicle = pilot_->probe().vehicle();
    if (auto* head = vehicle->getComponentInChildren<DriverHead>())
      head_ = engine::ObjectRef(&head->gameObject());
    else if (auto* head1 = vehicle->getComponentInChildren<ArenaDriverHead>())
      head_ = engine::ObjectRef(&head1->gameObject());
  }
  // The vehicle turns the flag's trigger off when it reaches it, and the head its own when it is hurt.
  const auto* flagTrigger = flag_ ? flag_->getComponent<engine::Collider2D>() : nullptr;
  // Tested before the head, so a frame with both the flag reached and the driver hurt counts as
  // finished.
  if (flagTrigger && !flagTrigger->enabled()) {
    decide(Outcome::Finished);
    return false;
  }
  // The driver is dead: his head stopped sensing, or (the arena vehicle) a death hole or the last
  // bomb killed him.
  const auto* head = head_ ? head_->getComponent<DriverHead>() : nullptr;
  const auto* head1 = head_ ? head_->getComponent<ArenaDriverHead>() : nullptr;
  const bool headHurt = (head && head->headTrigger && !head->headTrigger->enabled()) ||
                        (head1 && head1->headTrigger && !head1->headTrigger->enabled());
  // driverDied counts in arena levels only; a survival run is judged by the head alone.
  if (headHurt || (isArenaLevel(result_.level) && ProcessStatics::driverDied)) {
    decide(Outcome::Crashed);
    return false;
  }
  const double elapsed = engine.time().time - startTime_;
  const double x = pilot_->probe().position().x;
  // Progress counts in steps of more than a metre. From a best of 50 m at 10 s, reaching 50.9 m
  // changes nothing, while 51.1 m at 15 s restarts the wait, and with 12 s allowed the run is
  // stuck after 27 s. Slow creeping still adds up, because bestX_ stays put in between.
  if (x > bestX_ + 1) {
    bestX_ = x;
    bestAt_ = elapsed;
  }
  if (elapsed - bestAt_ > limits_.stuckSeconds)
    decide(Outcome::Stuck);
  else if (elapsed > result_.timeLimit)
    decide(Outcome::OutOfTime);
  return !decided();
}

const RunResult& LevelRun::finish() {
  while (frame()) {
  }
  return result_;
}

RunResult runLevel(engine::Runtime& runtime, const std::string& level, int vehicle, RunLimits limits) {
  LevelRun run(runtime, limits);
  if (auto begun = run.begin(level, vehicle); !begun) {
    RunResult failed;
    failed.level = level;
    failed.vehicle = vehicle;
    failed.outcome = Outcome::NoVehicle;
    failed.error = begun.error();
    return failed;
  }
  // finish returns a reference into run, which is copied into the return value before run goes
  // away.
  return run.finish();
}

}  // namespace autopilot
