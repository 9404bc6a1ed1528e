#pragma once
// The follow camera: keeps the camera on a weighted set of targets, smoothly, leading a little in
// the direction they travel. It moves the object that carries the Camera (its own object or the
// nearest parent with one; its own object when there is none) in late update, after everything else
// has moved, in game time: while the game is paused the view stays put.
//
// Influence: each target pulls on each axis with its own weight. When the weights on an axis add up
// to 1 or more, the camera aims at their weighted mean; below 1 the missing weight stays with the
// camera where it is, so a target of influence 0 on an axis is not followed on it at all.
// A target's influence blends in from 0 over its transition duration (0: at once).
//
// In content:
//   {"type": "CameraFollow", "damping": [0.25, 0.35], "lookAheadTime": 0.35, "maxLookAhead": [3, 1],
//    "offset": [0, 1], "useBounds": true, "boundsMin": [-10, -5], "boundsMax": [500, 40],
//    "targets": [{"target": "Player", "horizontal": 1, "vertical": 1, "duration": 0, "offset": [0, 0]}]}
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace engine {

struct CameraTargetSpec {
  ObjectRef target;
  float horizontal = 1;
  float vertical = 1;
  float duration = 0;
  Vec2 offset;
};

template <>
struct FieldCodec<CameraTargetSpec> {
  static const char* kind() {
    return "a target {\"target\": PATH, \"horizontal\": 1, \"vertical\": 1, \"duration\": 0, \"offset\": [x, y]}";
  }
  static Result<void> read(const json& j, CameraTargetSpec& out, BuildContext& ctx);
  static json write(const CameraTargetSpec& v);
};

class CameraFollow : public Component {
 public:
  // Seconds the camera takes to close about two thirds of the gap to its aim, per axis (0: locked on).
  Vec2 damping{0.2f, 0.3f};
  // The camera leads by the targets' velocity times this many seconds, capped per axis.
  float lookAheadTime = 0.3f;
  Vec2 maxLookAhead{3, 1};
  // How quickly the lead follows changes of speed, seconds.
  float lookAheadDamping = 0.5f;
  // Added to the aim (a little above the vehicle shows more of the road ahead).
  Vec2 offset;
  // Keeps the camera's centre inside a rectangle of the world.
  bool useBounds = false;
  Vec2 boundsMin{-1e6f, -1e6f};
  Vec2 boundsMax{1e6f, 1e6f};
  // A camera that follows nothing jumps onto the first target added with no transition.
  bool snapToFirstTarget = true;
  // Targets set in content; added at start.
  std::vector<CameraTargetSpec> targets;

  // Follows target. Adding a target already followed changes its influences (blending from the
  // current ones over the duration) and its offset.
  void addTarget(ObjectRef target, float horizontalInfluence = 1, float verticalInfluence = 1, float duration = 0,
                 Vec2 targetOffset = {});
  // Stops following target, its influence fading out over duration seconds (0: at once).
  void removeTarget(ObjectRef target, float duration = 0);
  void removeAllTargets();
  std::size_t targetCount() const { return followed_.size(); }
  bool follows(ObjectRef target) const;
  // The influences a target has now (mid-blend values during a transition); zero when not followed.
  Vec2 influenceOf(ObjectRef target) const;

  // Puts the camera on its aim at once (after a teleport, a scene start).
  void snapToTargets();
  // The point the camera is heading for, without damping (for tests and debugging).
  Vec2 aim() const;

  void start() override;
  void lateUpdate() override;
  // One step of following, by game time seconds (late update does this every frame).
  void follow(float seconds);

 private:
  struct Followed {
    ObjectRef object;
    Vec2 from;  // influences when the blend started
    Vec2 to;    // influences at the end of the blend
    float duration = 0;
    float elapsed = 0;
    Vec2 offset;
    bool leaving = false;  // removed once the blend reaches zero
    Vec2 influence() const;
  };
  GameObject& rig() const;
  Vec2 weightedAim(Vec2 cameraAt) const;
  void place(Vec2 at);

  std::vector<Followed> followed_;
  Vec2 lead_;
  Vec2 lastGoal_;
  bool haveLastGoal_ = false;
};

}  // namespace engine
