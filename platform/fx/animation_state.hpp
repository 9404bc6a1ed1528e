#pragma once
// The states an Animator plays, and how content writes them (see animator.hpp for the whole
// component). A state:
//   {"name": "Show",            required, unique within the animator
//    "duration": 0.3,           seconds; default: the time of its last key
//    "loop": false,             start over at the end, for ever
//    "next": "Shown",           the state that follows when it ends (not looping)
//    "on": {"hide": "Hide"},    triggers that leave this state, and where they lead
//    "enterOn": ["showII"],     triggers that lead to this state from any state
//    "tracks": [TRACK...]}
// A track animates one object, the animator's own or a descendant found by "target":
//   {"target": "Card/Shine",    path below the animator's object; default: its own object
//    "ease": "out",             between keys: "linear" (default), "in", "out", "inOut"
//    "scale":  [[0, 0.6], [0.2, 1.08], [0.3, 1]],   factor of the scale it was made with; a number or [x, y]
//    "offset": [[0, [0, -40]], [0.3, [0, 0]]],      added to the position it was made with
//    "alpha":  [[0, 0], [0.2, 1]],                  0..1, through the object's AlphaTarget (a UI group)
//    "active": [[0.3, false]]}                      shows or hides it when the time is reached
// Keys are [time in seconds, value], in order of time. Before its first key a track holds its first
// value; after the last, its last. An "active" key is an event: it acts once, as the state's time
// passes it, so other code may show or hide the object in between.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/core/math.hpp"

namespace engine {

enum class AnimatedProperty { Scale, Offset, Alpha, Active };
enum class Easing { Linear, In, Out, InOut };

template <>
struct EnumNames<Easing> {
  static constexpr std::pair<Easing, const char*> values[] = {
      {Easing::Linear, "linear"}, {Easing::In, "in"}, {Easing::Out, "out"}, {Easing::InOut, "inOut"}};
};

const char* propertyName(AnimatedProperty property);
float ease(Easing easing, float t);

struct AnimationKey {
  float time = 0;
  Vec2 value;  // scale factor or offset [x, y]; alpha in x; active as x != 0
};

struct AnimationTrack {
  std::string target;  // path below the animator's object; "" is the object itself
  AnimatedProperty property = AnimatedProperty::Scale;
  Easing easing = Easing::Linear;
  std::vector<AnimationKey> keys;  // in order of time

  float endTime() const { return keys.empty() ? 0 : keys.back().time; }
  // The value at a time: held before the first key and after the last.
  Vec2 sample(float time) const;
  // For "active": the last key passed while time ran over (from, to], or [from, to] when the
  // state has just been entered, if any.
  std::optional<std::size_t> lastKeyPassed(float from, float to, bool includeFrom) const;
};

struct AnimatorState {
  std::string name;
  std::optional<float> duration;  // none: the time of the last key
  bool loop = false;
  std::string next;
  std::vector<AnimationTrack> tracks;
  std::vector<std::pair<std::string, std::string>> on;  // trigger, state
  std::vector<std::string> enterOn;

  float length() const;
};

template <>
struct FieldCodec<AnimatorState> {
  static const char* kind() {
    return "a state {\"name\", \"duration\", \"loop\", \"next\", \"on\", \"enterOn\", \"tracks\"}";
  }
  static Result<void> read(const json& j, AnimatorState& out, BuildContext& ctx);
  static json write(const AnimatorState& v);
};

}  // namespace engine
