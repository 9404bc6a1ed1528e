#pragma once
// Where a run meets its end: the panel set calls these as it configures a win or fail panel. The run's
// replay ends with this frame, a win settles the level's record, and the win panel shows the run's
// time (or kill score), the record and "新纪录!" when the run beat it, and offers to watch the run again.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace RunEnd {

// panel: the win panel being configured (its "panelimg" holds the record labels and the replay button).
void won(engine::GameObject* panel);
void failed();
// The win panels' replay button: watches the last recorded run again, on a scratch store.
void watchAgain();

// How the last run ended: its scene and load, whether it was won, and its time from the start to the
// moment that decided it (-1 when no recording timed it).
struct LastRun {
  std::uint64_t serial = 0;  // counts every ending of the process: a newer one has a larger number
  std::string scene;
  std::uint64_t load = 0;
  bool won = false;
  double seconds = 0;
};
const std::optional<LastRun>& lastRun();

}  // namespace RunEnd
