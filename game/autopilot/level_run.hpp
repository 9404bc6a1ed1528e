#pragma once
// One level driven by the autopilot to its end, as the level checks, the level tests and the demo use
// it: the level is loaded with a chosen vehicle (a garage vehicle in a survival level "lvN", a shop
// vehicle in a killer map "mapN" or a bonus race "raceN"), the autopilot drives, and the run is
// decided by the first of: the finish flag reached, the driver killed (head, death hole, bombs), no
// progress for a while, or the time limit.
#include <string>

#include "game/autopilot/autopilot_system.hpp"
#include "platform/core/result.hpp"
#include "platform/runtime/runtime.hpp"

namespace autopilot {

enum class Outcome { Running, Finished, Crashed, Stuck, OutOfTime, NoVehicle };
const char* outcomeName(Outcome o);

struct RunLimits {
  // Seconds of game time from the spawn; 0: fitted to the distance to the flag (timeLimitFor).
  double timeLimit = 0;
  // Seconds without a metre of progress that count as stuck.
  double stuckSeconds = 12;
  PilotSettings pilot;
};

// A limit that fits a level: a steady 4 m/s to the flag, and 20 s to spare.
double timeLimitFor(double flagDistance);

struct RunResult {
  std::string level;
  int vehicle = 0;
  Outcome outcome = Outcome::Running;
  double time = 0;  // game seconds from the spawn to the outcome
  double x = 0;     // where the vehicle was then
  double startX = 0, flagX = 0;
  double timeLimit = 0;
  std::string error;  // why the run could not start
  // "finished in 31.2 s", "crashed at 143 m (61%)", ...
  std::string summary() const;
};

class LevelRun {
 public:
  LevelRun(engine::Runtime& runtime, RunLimits limits = {});

  // Loads the level with vehicle `vehicle` of the level's catalogue and switches the autopilot on.
  // An empty level name watches the level already loaded (a game button has just loaded it).
  engine::Result<void> begin(const std::string& level, int vehicle);
  // Runs one frame; false once the run is decided.
  bool frame();
  // Runs frames until the run is decided.
  const RunResult& finish();

  const RunResult& result() const { return result_; }
  bool decided() const { return result_.outcome != Outcome::Running; }
  // 0 at the spawn point, 1 at the flag.
  double progress() const;
  double vehicleX() const;

 private:
  void decide(Outcome outcome);

  engine::Runtime& runtime_;
  RunLimits limits_;
  AutopilotSystem* pilot_ = nullptr;
  RunResult result_;
  engine::ObjectRef flag_;
  engine::ObjectRef head_;
  bool started_ = false;  // the vehicle has been seen
  double startTime_ = 0;
  double bestX_ = 0, bestAt_ = 0;
  int framesWithoutVehicle_ = 0;
};

// Whether a level is driven with the arena vehicles of the shop (killer maps, bonus races).
bool isArenaLevel(const std::string& level);

// One whole run in a fresh level: begin, then frames until decided.
RunResult runLevel(engine::Runtime& runtime, const std::string& level, int vehicle, RunLimits limits = {});

}  // namespace autopilot
