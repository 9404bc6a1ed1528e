#pragma once
// A ghost: a see-through copy of a vehicle that drives along the poses of a recorded run. It is made
// of the template's shapes alone (no bodies, colliders, joints, sounds or game components, no tags),
// so the live run cannot touch it nor it the live run. It follows game time, so it waits while the
// game is paused.
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/result.hpp"
#include "platform/replay/replay.hpp"

namespace engine::replay {

class GhostRider : public Component {
 public:
  std::shared_ptr<const PoseTrack> track;
  double startTime = 0;
  std::vector<ObjectRef> parts;  // one per track part (empty where the copy has no such part)

  void lateUpdate() override;
  // Where along the track it is: the recorded run's frame (1 = its first).
  double trackFrame() const;
};

// Copies `templatePath` as a ghost named "Ghost" into the scene, at the track's first pose.
Result<GameObject*> spawnGhost(Engine& engine, const std::string& templatePath, std::shared_ptr<const PoseTrack> track,
                               float alpha = 0.4f);

}  // namespace engine::replay
