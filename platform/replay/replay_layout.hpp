#pragma once
// The replay file's three sections, described once. Writing walks a `const Replay` with a writer,
// reading walks a `Replay` being filled with a reader; both take each field in the same order through
// the same step, so a field added here is written and read alike (replay_file.cpp holds the two).
//
// A step names what it handles ("the seed", "a held key") for the reader's errors and gives the range
// a value must fall in: outside it, a file is refused before anything is played from it. Positions
// are bounded by the world the game can hold (kWorldMetres), far beyond any level.
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/replay/replay.hpp"

namespace engine::replay::layout {

constexpr std::uint8_t kFormat = 2;
constexpr std::uint8_t kOldestFormat = 1;  // format 1 has no held pad buttons

constexpr double kMetreSteps = 1000;  // poses are kept to the millimetre ...
constexpr double kDegreeSteps = 100;  // ... and the hundredth of a degree
constexpr double kWorldMetres = 100'000;
constexpr double kPoseDegrees = 1e9;  // a part may turn many times round, never this often

struct Range {
  double lo, hi;
};
constexpr Range kScreenPixels{0, 100'000};
constexpr Range kTimeScales{0, 1000};
constexpr Range kWorldPositions{-kWorldMetres, kWorldMetres};
constexpr Range kPointerPixels{-1e6, 1e6};
constexpr Range kWheelSteps{-1e4, 1e4};
constexpr Range kAnyFinite{-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};

constexpr auto kLastKey = static_cast<std::uint8_t>(Key::Minus);
constexpr auto kLastPadButton = static_cast<std::uint8_t>(PadButton::RightTrigger);
constexpr auto kLastPointerPhase = static_cast<std::uint8_t>(PointerEvent::Phase::Up);
constexpr std::uint8_t kLastPrefKind = std::variant_size_v<PrefValue> - 1;
constexpr std::uint8_t kLastInputKind = std::variant_size_v<InputEvent> - 1;

// The alternative T of a variant: the one held (writing), or a fresh one put in (reading).
template <class T, class V>
auto& alternative(V& v) {
  if constexpr (std::is_const_v<V>)
    return std::get<T>(v);
  else
    return v.template emplace<T>();
}

template <class Io, class V>
void prefValue(Io& io, V& value) {
  auto kind = static_cast<std::uint8_t>(value.index());
  io.code(kind, "a stored value's kind", kLastPrefKind);
  switch (kind) {
    case 0:
      io.signedNumber(alternative<int>(value), "a stored number");
      break;
    case 1:
      io.f32(alternative<float>(value), "a stored decimal", kAnyFinite);
      break;
    default:
      io.text(alternative<std::string>(value), "a stored text");
      break;
  }
}

// An input event: its kind is its place in InputEvent.
template <class Io, class E>
void inputEvent(Io& io, E& event) {
  auto kind = static_cast<std::uint8_t>(event.index());
  io.code(kind, "an input's kind", kLastInputKind);
  switch (kind) {
    case 0: {
      auto& k = alternative<KeyEvent>(event);
      io.code(k.key, "a key", kLastKey);
      io.flag(k.down, "a key");
      break;
    }
    case 1: {
      auto& c = alternative<ControlEvent>(event);
      io.text(c.name, "a control");
      io.flag(c.down, "a control");
      break;
    }
    case 2: {
      auto& p = alternative<PointerEvent>(event);
      io.signedNumber(p.id, "a pointer");
      io.code(p.phase, "a pointer's phase", kLastPointerPhase);
      io.f32(p.position.x, "a pointer", kPointerPixels);
      io.f32(p.position.y, "a pointer", kPointerPixels);
      break;
    }
    case 3:
      io.text(alternative<HostMessage>(event).text, "a host message");
      break;
    case 4:
      io.text(alternative<ClickEvent>(event).path, "a click");
      break;
    case 5: {
      auto& pad = alternative<PadEvent>(event);
      io.code(pad.button, "a gamepad button", kLastPadButton);
      io.flag(pad.down, "a gamepad button");
      break;
    }
    case 6: {
      auto& wheel = alternative<WheelEvent>(event);
      io.f32(wheel.steps, "a wheel turn", kWheelSteps);
      io.f32(wheel.position.x, "a wheel turn", kPointerPixels);
      io.f32(wheel.position.y, "a wheel turn", kPointerPixels);
      break;
    }
    default:
      io.text(alternative<TextEvent>(event).text, "typed text");
      break;
  }
}

template <class Io, class P>
void textPair(Io& io, P& pair, const char* what) {
  io.text(pair.first, what);
  io.text(pair.second, what);
}

// Start: everything a fresh game needs to begin the run as it began.
template <class Io, class R>
void startSection(Io& io, R& r, std::uint8_t format) {
  io.text(r.scene, "the scene");
  io.number(r.seed, "the seed");
  io.text(r.today, "the date");
  io.f32(r.screen.x, "the screen size", kScreenPixels);
  io.f32(r.screen.y, "the screen size", kScreenPixels);
  io.f32(r.timeScale, "the time scale", kTimeScales);
  io.list(r.context, "the game's context", [&](auto& e) { textPair(io, e, "the game's context"); });
  io.list(r.prefs, "the store", [&](auto& e) {
    io.text(e.first, "a store key");
    prefValue(io, e.second);
  });
  io.list(r.statics, "the statics", [&](auto& e) { textPair(io, e, "the statics"); });
  io.list(r.keptTexts, "the kept labels", [&](auto& e) { textPair(io, e, "the kept labels"); });
  io.list(r.rewardKeys, "the reward keys", [&](auto& key) { io.text(key, "a reward key"); });
  io.list(r.keptRoots, "the kept objects", [&](auto& name) { io.text(name, "a kept object"); });
  io.list(r.held.keys, "the held keys", [&](auto& key) { io.code(key, "a held key", kLastKey); });
  io.list(r.held.controls, "the held controls", [&](auto& name) { io.text(name, "a held control"); });
  io.list(r.held.pointers, "the held pointers", [&](auto& p) {
    io.signedNumber(p.id, "a held pointer");
    io.f32(p.position.x, "a held pointer", kPointerPixels);
    io.f32(p.position.y, "a held pointer", kPointerPixels);
  });
  if (format >= 2)
    io.list(r.held.pads, "the held pad buttons", [&](auto& b) { io.code(b, "a held pad button", kLastPadButton); });
}

// The poses: per sample and part x y (mm) and rotation (1/100 degree), each a difference from the
// part's previous sample.
template <class Io, class T>
void poseTrack(Io& io, T& track) {
  io.number(track.interval, "the pose interval", 1u, 600u);
  io.list(track.parts, "the posed parts", [&](auto& path) { io.text(path, "a posed part"); });
  const std::size_t parts = track.parts.size();
  std::size_t samples = track.samples();
  io.count(samples, "the pose samples", 3 * parts);
  io.check(parts > 0 || samples == 0, "pose samples without parts");
  io.resize(track.poses, samples * parts);
  std::vector<std::int64_t> last(parts * 3, 0);
  for (std::size_t s = 0; s < samples && io.ok(); ++s)
    for (std::size_t p = 0; p < parts; ++p) {
      auto& pose = track.poses[s * parts + p];
      io.poseStep(pose.x, last[p * 3], kMetreSteps, kWorldMetres, "a pose");
      io.poseStep(pose.y, last[p * 3 + 1], kMetreSteps, kWorldMetres, "a pose");
      io.poseStep(pose.rotation, last[p * 3 + 2], kDegreeSteps, kPoseDegrees, "a pose's rotation");
    }
}

// Run: what reached the game frame by frame (frames as differences from the previous entry's).
template <class Io, class R>
void runSection(Io& io, R& r) {
  std::uint32_t previous = 0;
  io.list(r.inputs, "the inputs", [&](auto& in) {
    io.frame(in.frame, previous, "an input's frame");
    inputEvent(io, in.event);
  });
  previous = 0;
  io.list(r.screens, "the screen sizes", [&](auto& s) {
    io.frame(s.frame, previous, "a screen size's frame");
    io.f32(s.size.x, "a screen size", kScreenPixels);
    io.f32(s.size.y, "a screen size", kScreenPixels);
  });
  poseTrack(io, r.poses);
}

// End: how and when the run ended, and the state it ended in.
template <class Io, class R>
void endSection(Io& io, R& r) {
  io.number(r.frames, "the run's length");
  io.text(r.outcome, "the outcome");
  io.f64(r.gameSeconds, "the run's time", Range{0, 1e9});
  io.fixed64(r.endHash.bodies, "the end state");
  io.fixed64(r.endHash.store, "the end state");
  io.fixed64(r.endHash.labels, "the end state");
  io.number(r.endHash.bodyCount, "the end state");
  io.number(r.endHash.keyCount, "the end state");
  io.number(r.endHash.labelCount, "the end state");
}

}  // namespace engine::replay::layout
