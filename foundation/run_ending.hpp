#pragma once
// The one ending of a run. The vehicle being driven holds it; its own contacts and its driver's head
// claim it before they start a death or a win, so once a run has ended (the driver died, the flag was
// reached) a later death hole, bomb, head touch or flag starts no second ending, and a dead driver
// cannot win. A new vehicle, and so a fresh ending, comes with every level scene.
#include "platform/core/game_object.hpp"

class RunEnding {
 public:
  // Claims the run's ending for the caller; false when a death or a win of this run already began.
  bool beginEnding() {
    if (ended_) return false;
    ended_ = true;
    return true;
  }
  bool hasEnded() const { return ended_; }

  // The ending held by the vehicle that `part` belongs to (the part itself or an object above it), or
  // nullptr when the part rides on nothing that keeps one.
  static RunEnding* Of(const engine::GameObject& part) { return part.getComponentInParent<RunEnding>(); }

 protected:
  RunEnding() = default;
  ~RunEnding() = default;

 private:
  bool ended_ = false;
};
