/*
 * Converts animator states between JSON and structs, and computes what a track yields at a given
 * time. Reading descends from state to tracks to curves to key values, and each level puts its own
 * place in front of the error it passes up. One JSON track that animates several properties
 * becomes one AnimationTrack per property, so the playing code handles a single curve at a time.
 * The key order enforced while reading is what sample() and lastKeyPassed() rely on, so tracks
 * built in code must keep it too.
 */
#include "platform/fx/animation_state.hpp"

#include <algorithm>

namespace engine {

namespace {

// Keys outside these lists are refused, so a misspelt key fails the read instead of being dropped.
// The error texts below spell the lists out again and must be kept in step.
const char* const kStateKeys[] = {"name", "duration", "loop", "next", "on", "enterOn", "tracks"};
const char* const kTrackKeys[] = {"target", "ease", "scale", "offset", "alpha", "active"};
// Tracks from one JSON object come out in this order, whatever order the content uses.
constexpr AnimatedProperty kProperties[] = {AnimatedProperty::Scale, AnimatedProperty::Offset, AnimatedProperty::Alpha,
                                            AnimatedProperty::Active};

template <std::size_t N>
bool oneOf(const std::string& key, const char* const (&names)[N]) {
  return std::find_if(std::begin(names), std::end(names), [&](const char* n) { return key == n; }) != std::end(names);
}

Result<void> readKeyValue(AnimatedProperty property, const json& j, Vec2& out, BuildContext& ctx) {
  switch (property) {
    case AnimatedProperty::Scale:
      if (j.is_number()) {
        float f = 0;
        if (auto r = FieldCodec<float>::read(j, f, ctx); !r) return r;
        out = {f, f};
        return {};
      }
      // The codec's own message is replaced because it would not mention that a plain number is
      // accepted as well.
      if (auto r = FieldCodec<Vec2>::read(j, out, ctx); !r)
        return fail("expected a scale factor or [x, y], got " + describe(j));
      return {};
    case AnimatedProperty::Offset:
      return FieldCodec<Vec2>::read(j, out, ctx);
    case AnimatedProperty::Alpha: {
      float a = 0;
      if (auto r = FieldCodec<float>::read(j, a, ctx); !r) return r;
      if (a < 0 || a > 1) return fail("an alpha must be from 0 to 1, got " + j.dump());
      out = {a, 0};
      return {};
    }
    case AnimatedProperty::Active: {
      bool on = false;
      if (auto r = FieldCodec<bool>::read(j, on, ctx); !r) return r;
      out = {on ? 1.0f : 0.0f, 0};
      return {};
    }
  }
  return {};
}

Result<AnimationTrack> readCurve(AnimatedProperty property, const json& j, BuildContext& ctx) {
  AnimationTrack track;
  track.property = property;
  if (!j.is_array() || j.empty()) return fail("expected an array of [time, value] keys, got " + describe(j));
  float previous = 0;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const json& k = j[i];
    const std::string where = "key " + std::to_string(i) + ": ";
    if (!k.is_array() || k.size() != 2) return fail(where + "expected [time, value], got " + describe(k));
    AnimationKey key;
    if (auto r = FieldCodec<float>::read(k[0], key.time, ctx); !r) return fail(where + "the time: " + r.error());
    if (key.time < 0) return fail(where + "a key's time must be 0 or more, got " + k[0].dump());
    // Equal times are allowed and make a jump: with [0, 0], [0.5, 1], [0.5, 0] the value climbs
    // towards 1 and is 0 from 0.5 on, since the later key wins.
    if (key.time < previous)
      return fail(where + "keys must be in order of time, got " + k[0].dump() + " after " + std::to_string(previous));
    if (auto r = readKeyValue(property, k[1], key.value, ctx); !r) return fail(where + r.error());
    previous = key.time;
    track.keys.push_back(key);
  }
  return track;
}

Result<void> readTracks(const json& j, std::vector<AnimationTrack>& out, BuildContext& ctx) {
  if (!j.is_array()) return fail("\"tracks\" must be an array, got " + describe(j));
  for (std::size_t i = 0; i < j.size(); ++i) {
    const json& t = j[i];
    const std::string where = "track " + std::to_string(i) + ": ";
    if (!t.is_object()) return fail(where + "a track must be an object, got " + describe(t));
    for (auto& [key, value] : t.items())
      if (!oneOf(key, kTrackKeys))
        return fail(where + "unknown key \"" + key +
                    "\" (a track has \"target\", \"ease\", \"scale\", \"offset\", \"alpha\", \"active\")");
    std::string target;
    if (t.contains("target"))
      if (auto r = FieldCodec<std::string>::read(t["target"], target, ctx); !r)
        return fail(where + "\"target\": " + r.error());
    // The target and easing are read once and copied to each curve made from this object.
    Easing easing = Easing::Linear;
    if (t.contains("ease"))
      if (auto r = FieldCodec<Easing>::read(t["ease"], easing, ctx); !r) return fail(where + "\"ease\": " + r.error());
    bool any = false;
    for (AnimatedProperty p : kProperties) {
      const char* name = propertyName(p);
      if (!t.contains(name)) continue;
      auto curve = readCurve(p, t[name], ctx);
      if (!curve) return fail(where + "\"" + name + "\": " + curve.error());
      curve->target = target;
      curve->easing = easing;
      out.push_back(std::move(curve).value());
      any = true;
    }
    // An object holding just "target" or "ease" would yield no curve at all, so it is an error.
    if (!any) return fail(where + "a track needs at least one of \"scale\", \"offset\", \"alpha\", \"active\"");
  }
  return {};
}

Result<void> readStateName(const json& j, std::string& out, BuildContext& ctx) {
  if (auto r = FieldCodec<std::string>::read(j, out, ctx); !r) return r;
  if (out.empty()) return fail("a state name must not be empty");
  return {};
}

}  // namespace

const char* propertyName(AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::Scale:
      return "scale";
    case AnimatedProperty::Offset:
      return "offset";
    case AnimatedProperty::Alpha:
      return "alpha";
    case AnimatedProperty::Active:
      return "active";
  }
  return "?";
}

// Maps progress 0..1 to eased progress, with 0 and 1 kept fixed so that keys are hit exactly. At t
// = 0.5, In gives 0.125 and Out gives 0.875.
float ease(Easing easing, float t) {
  t = clamp01(t);
  switch (easing) {
    case Easing::Linear:
      return t;
    case Easing::In:
      return t * t * t;
    case Easing::Out: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Easing::InOut:
      if (t < 0.5f)
        return 4 * t * t * t;
      else {
        // Mirrors the first half, and both halves meet at 0.5. For t = 0.75, u is 0.5 and the
        // result is 1 - 0.125 / 2 = 0.9375, matching 0.0625 at t = 0.25.
        const float u = 2 - 2 * t;
        return 1 - u * u * u / 2;
      }
  }
  return t;
}

// For linear keys [0, 0.6], [0.2, 1.08], [0.3, 1] and time 0.1, the first two keys surround the
// time, progress is 0.5 and the result is 0.84. A track with no keys gives zero, which as a scale
// would collapse the object.
Vec2 AnimationTrack::sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two returns above leave a time strictly between the first and last key, so key i + 1
  // exists. Stopping at the last key not after the time also makes b.time greater than a.time, so
  // the division below never has a zero divisor, even with keys at equal times.
  std::size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
  const AnimationKey& a = keys[i];
  const AnimationKey& b = keys[i + 1];
  const float t = ease(easing, (time - a.time) / (b.time - a.time));
  return {lerp(a.value.x, b.value.x, t), lerp(a.value.y, b.value.y, t)};
}

// The start is normally excluded because the previous pose already handled a key at that time;
// includeFrom lets a key at 0 act on entry. When one step passes several keys, just the last
// counts: keys at 0.1 and 0.3 with a step from 0.05 to 0.4 give index 1.
std::optional<std::size_t> AnimationTrack::lastKeyPassed(float from, float to, bool includeFrom) const {
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < keys.size() && keys[i].time <= to; ++i)
    if (keys[i].time > from || (includeFrom && keys[i].time == from)) found = i;
  return found;
}

// An explicit duration wins even when it is shorter than the tracks, which cuts them off, or
// longer, which holds the last values. With neither a duration nor keys the length is 0.
float AnimatorState::length() const {
  if (duration) return *duration;
  float end = 0;
  for (auto& t : tracks) end = std::max(end, t.endTime());
  return end;
}

Result<void> FieldCodec<AnimatorState>::read(const json& j, AnimatorState& out, BuildContext& ctx) {
  if (!j.is_object()) return wrongKind(kind(), j);
  // Filled separately and moved to the output at the end, so a failed read leaves the caller's
  // state as it was.
  AnimatorState state;
  // The name is read before the unknown-key check so that later messages can say which state is at
  // fault.
  if (!j.contains("name")) return fail("a state needs a \"name\"");
  if (auto r = readStateName(j["name"], state.name, ctx); !r) return fail("\"name\": " + r.error());
  const std::string where = "state \"" + state.name + "\": ";
  for (auto& [key, value] : j.items())
    if (!oneOf(key, kStateKeys))
      return fail(where + "unknown key \"" + key +
                  "\" (a state has \"name\", \"duration\", \"loop\", \"next\", \"on\", \"enterOn\", \"tracks\")");
  if (j.contains("duration")) {
    float d = 0;
    if (auto r = FieldCodec<float>::read(j["duration"], d, ctx); !r) return fail(where + "\"duration\": " + r.error());
    if (d < 0) return fail(where + "\"duration\" must be 0 or more, got " + j["duration"].dump());
    state.duration = d;
  }
  if (j.contains("loop"))
    if (auto r = FieldCodec<bool>::read(j["loop"], state.loop, ctx); !r) return fail(where + "\"loop\": " + r.error());
  // A null "next" counts as absent, while an empty string is refused. Whether the named state
  // exists is checked by Animator::validate(), which sees all states.
  if (j.contains("next") && !j["next"].is_null())
    if (auto r = readStateName(j["next"], state.next, ctx); !r) return fail(where + "\"next\": " + r.error());
  if (j.contains("on")) {
    const json& on = j["on"];
    if (!on.is_object())
      return fail(where + "\"on\" must map triggers to states, like {\"hide\": \"Hide\"}, got " + describe(on));
    for (auto& [trigger, target] : on.items()) {
      std::string to;
      if (trigger.empty()) return fail(where + "\"on\": a trigger name must not be empty");
      if (auto r = readStateName(target, to, ctx); !r) return fail(where + "\"on\" \"" + trigger + "\": " + r.error());
      state.on.emplace_back(trigger, to);
    }
  }
  if (j.contains("enterOn")) {
    const json& enter = j["enterOn"];
    // A single trigger may be written as a bare string; it is stored as a list of one.
    if (enter.is_string())
      enter.get_to(state.enterOn.emplace_back());
    else if (auto r = FieldCodec<std::vector<std::string>>::read(enter, state.enterOn, ctx); !r)
      return fail(where + "\"enterOn\" must be a trigger name or an array of them: " + r.error());
    for (auto& t : state.enterOn)
      if (t.empty()) return fail(where + "\"enterOn\": a trigger name must not be empty");
  }
  if (j.contains("tracks"))
    if (auto r = readTracks(j["tracks"], state.tracks, ctx); !r) return fail(where + r.error());
  out = std::move(state);
  return {};
}

json FieldCodec<AnimatorState>::write(const AnimatorState& v) {
  // The loop flag and the tracks are always written; the other optional parts appear only when
  // set, so an absent duration stays derived from the keys after a round trip.
  json j = {{"name", v.name}, {"loop", v.loop}};
  if (v.duration) j["duration"] = *v.duration;
  if (!v.next.empty()) j["next"] = v.next;
  if (!v.on.empty()) {
    json on = json::object();
    for (auto& [trigger, to] : v.on) on[trigger] = to;
    j["on"] = on;
  }
  if (!v.enterOn.empty()) j["enterOn"] = v.enterOn;
  // Each track is written as its own object, so content that combined scale and alpha comes back
  // as two objects. Reading them gives the same separate tracks.
  json tracks = json::array();
  for (auto& t : v.tracks) {
    json keys = json::array();
    for (auto& k : t.keys) {
      json value;
      // Undoes the packing of readKeyValue. A scale is written as a pair even if it was read from
      // one number.
      switch (t.property) {
        case AnimatedProperty::Scale:
        case AnimatedProperty::Offset:
          value = FieldCodec<Vec2>::write(k.value);
          break;
        case AnimatedProperty::Alpha:
          value = k.value.x;
          break;
        case AnimatedProperty::Active:
          value = k.value.x != 0;
          break;
      }
      keys.push_back(json::array({k.time, value}));
    }
    json track = {{propertyName(t.property), keys}, {"ease", FieldCodec<Easing>::write(t.easing)}};
    if (!t.target.empty()) track["target"] = t.target;
    tracks.push_back(track);
  }
  j["tracks"] = tracks;
  return j;
}

}  // namespace engine
