#pragma once
// A small state machine of simple animations: states hold tracks that scale, offset, fade or show
// and hide the animator's object and its descendants; named triggers move between states.
//
// A panel that pops in when shown and pops out when hidden, in content:
//   {"type": "Animator", "updateMode": "unscaledTime", "states": [
//     {"name": "Show", "enterOn": "showII", "on": {"hide": "Hide"}, "tracks": [
//       {"target": "Card", "ease": "out", "scale": [[0, 0.6], [0.3, 1]], "alpha": [[0, 0], [0.15, 1]]}]},
//     {"name": "Hide", "next": "Hidden", "tracks": [
//       {"target": "Card", "ease": "in", "scale": [[0, 1], [0.2, 0.6]], "alpha": [[0, 1], [0.2, 0]]}]},
//     {"name": "Hidden"}]}
// The state and track forms are in animation_state.hpp. The first state is the default one unless
// "defaultState" names another; a state with no tracks and no duration simply rests.
//
// Each update (every frame while enabled and active, or by hand with advance(seconds)):
//   1. a set trigger is taken: the current state's own "on" transitions first, then any state's
//      "enterOn"; the trigger set earliest wins, a taken trigger is cleared, others stay set until
//      taken, reset or rebound; entering a state starts it from 0 (also when it is the current one);
//   2. time runs on: at its end a state loops, moves to "next" (with the time left over), or holds
//      its last pose;
//   3. the pose of the state at its time is applied.
// updateMode "normal" runs on game time (stands still while paused); "unscaledTime" on real time.
// A disabled animator does not advance on its own, but advance(seconds) still works: a pop-up drives
// its animator by hand while the game is paused.
//
// Values are captured from the animated objects when the animator is first made live (or first
// used): position, scale and alpha. rebind() restores them, clears the triggers, and returns to the
// start of the default state, whose first pose is applied at once. "active" tracks are events, so
// rebind leaves objects shown or hidden as they are.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/fx/animation_state.hpp"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct EnumNames<AnimatorUpdateMode> {
  static constexpr std::pair<AnimatorUpdateMode, const char*> values[] = {
      {AnimatorUpdateMode::Normal, "normal"}, {AnimatorUpdateMode::UnscaledTime, "unscaledTime"}};
};

class Animator : public Component {
 public:
  std::vector<AnimatorState> states;
  std::string defaultState;  // "": the first state
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // The states refer to each other correctly (names unique, "next", "on" and the default known).
  Result<void> validate() const;

  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const;
  // Every trigger any state reacts to.
  std::vector<std::string> triggerNames() const;

  // Back to the default state, with the values captured at creation restored (see above).
  void rebind();
  // Advances by this many seconds, whatever the update mode and the enabled flag.
  void advance(float seconds);
  // Jumps to a state, from its start. False (and nothing changes) when there is no such state.
  bool play(std::string_view state);

  // "" when there are no states.
  const std::string& currentState() const;
  float stateTime() const { return time_; }

  void awake() override;
  void lateUpdate() override;

 private:
  struct Binding {
    std::string path;
    ObjectRef object;
    Ref<Component> alphaTarget;
    Vec3 position, scale;
    float alpha = 1;
  };
  void bind();
  void ensureBound();
  int findState(std::string_view name) const;
  int defaultIndex() const;
  void enter(int index);
  bool takeTrigger();
  // Applies the pose of the current state at a time; "active" keys passed since the last pose act.
  void applyPose(float time);
  void restoreCaptured();
  std::string where() const;
  // Logs a content problem once, not at every rebind.
  void report(const std::string& message);

  std::vector<Binding> bindings_;
  std::vector<std::vector<int>> trackBinding_;  // per state, per track: index in bindings_ or -1
  std::vector<std::string> triggers_;           // set, in the order they were set
  std::vector<std::string> reported_;
  int current_ = -1;
  float time_ = 0;
  float posedAt_ = 0;       // state time of the last pose applied
  bool freshState_ = true;  // entered since the last pose: keys at its start act too
  bool bound_ = false;
};

}  // namespace engine
