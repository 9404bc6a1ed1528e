// The replay file, format 2 (all numbers little-endian or varints; texts are a varint length and
// UTF-8 bytes):
//
//   "STKDRPLY"  format (1 byte)  game version (text)
//   start:  scene, seed, today, screen w h (f32), time scale (f32), context {key value}, store {key kind value},
//           statics {name json}, kept labels {path text}, reward keys {text}, kept objects {name},
//           held keys {u8}, held controls {text}, held pointers {id x y}, held pad buttons {u8}
//           (format 1, still read, has no pad buttons)
//   run:    inputs {frame delta, kind, fields}, screens {frame delta, w, h},
//           poses: interval, parts {path}, samples, then per sample and part x y (mm) and
//           rotation (1/100 degree) as signed varint deltas from the part's previous sample
//   end:    frames, outcome, game seconds (f64), hashes bodies store labels (3 × 8 bytes),
//           counts bodies keys labels
//   CRC-32 of everything before it (4 bytes)
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/replay/byte_codec.hpp"
#include "platform/replay/replay.hpp"

namespace engine::replay {

namespace {

constexpr char kMagic[8] = {'S', 'T', 'K', 'D', 'R', 'P', 'L', 'Y'};
// The writer always emits kFormat. The reader takes kOldestFormat to kFormat, and getBody uses the
// number to pass over fields an older file lacks.
constexpr std::uint8_t kFormat = 2;
constexpr std::uint8_t kOldestFormat = 1;
// encodeReplay multiplies by these steps and getBody divides by them, so changing one alters the
// meaning of files already written.
constexpr double kMetreSteps = 1000;  // poses are kept to the millimetre ...
constexpr double kDegreeSteps = 100;  // ... and the hundredth of a degree

// These numbers are stored in the file: give a new kind a new number, since renumbering would make
// old files decode as other events.
enum InputKind : std::uint8_t { kKey = 0, kControl = 1, kPointer = 2, kHost = 3, kClick = 4, kPad = 5 };
// The highest key byte the reader accepts. A key placed after F12 in the enum would be written but
// refused on reading until this is moved too.
constexpr auto kLastKey = static_cast<std::uint8_t>(Key::F12);
constexpr auto kLastPadButton = static_cast<std::uint8_t>(PadButton::RightTrigger);

// Low half first, as getU64 expects. It always takes eight bytes, where a varint of a large 64-bit
// value can take ten.
void putU64(ByteWriter& w, std::uint64_t v) {
  w.u32le(static_cast<std::uint32_t>(v));
  w.u32le(static_cast<std::uint32_t>(v >> 32));
}

// The kind byte is the variant's index, so the order of PrefValue's alternatives is part of the
// format: getValue reads 0 as int, 1 as float and 2 as text.
void putValue(ByteWriter& w, const PrefValue& v) {
  w.u8(static_cast<std::uint8_t>(v.index()));
  if (const int* i = std::get_if<int>(&v))
    w.svarint(*i);
  else if (const float* f = std::get_if<float>(&v))
    w.f32(*f);
  else
    w.text(std::get<std::string>(v));
}

// Writes a kind byte and then the fields in the order getEvent reads them. A new event type needs
// a branch in both; without one here nothing is written, and the reader would take the following
// bytes for the event.
void putEvent(ByteWriter& w, const InputEvent& event) {
  if (const auto* k = std::get_if<KeyEvent>(&event)) {
    w.u8(kKey);
    w.u8(static_cast<std::uint8_t>(k->key));
    w.u8(k->down ? 1 : 0);
  } else if (const auto* c = std::get_if<ControlEvent>(&event)) {
    w.u8(kControl);
    w.text(c->name);
    w.u8(c->down ? 1 : 0);
  } else if (const auto* p = std::get_if<PointerEvent>(&event)) {
    w.u8(kPointer);
    w.svarint(p->id);
    w.u8(static_cast<std::uint8_t>(p->phase));
    w.f32(p->position.x);
    w.f32(p->position.y);
  } else if (const auto* h = std::get_if<HostMessage>(&event)) {
    w.u8(kHost);
    w.text(h->text);
  } else if (const auto* cl = std::get_if<ClickEvent>(&event)) {
    w.u8(kClick);
    w.text(cl->path);
  } else if (const auto* pad = std::get_if<PadEvent>(&event)) {
    w.u8(kPad);
    w.u8(static_cast<std::uint8_t>(pad->button));
    w.u8(pad->down ? 1 : 0);
  }
}

// Rounds to the nearest step, so 1.2346 at 1000 steps becomes 1235. Whole positions are rounded,
// not movements, which keeps the error within half a step however long the run is.
std::int64_t quantize(float v, double steps) {
  return static_cast<std::int64_t>(std::llround(static_cast<double>(v) * steps));
}

// Reading: each step either gives its value or returns the error from the enclosing function.
#define READ(var, expr)                       \
  auto var##_r = (expr);                      \
  if (!var##_r) return fail(var##_r.error()); \
  auto var = *var##_r

Result<PrefValue> getValue(ByteReader& r) {
  READ(kind, r.u8("a stored value's kind"));
  switch (kind) {
    case 0: {
      READ(v, r.svarint("a stored number"));
      // A varint can carry 64 bits, so the range is tested before the cast to int could change the
      // value.
      if (v < INT32_MIN || v > INT32_MAX) return fail("a stored number out of range");
      return PrefValue(static_cast<int>(v));
    }
    case 1: {
      READ(v, r.f32("a stored decimal"));
      return PrefValue(v);
    }
    case 2: {
      READ(v, r.text("a stored text"));
      return PrefValue(std::move(v));
    }
    default:
      return fail("a stored value of unknown kind " + std::to_string(kind));
  }
}

// Accepts 0 and 1 only; any other byte is an error and does not count as true.
Result<bool> getFlag(ByteReader& r, const char* what) {
  READ(v, r.u8(what));
  if (v > 1) return fail(std::string("a bad flag in ") + what);
  return v == 1;
}

Result<InputEvent> getEvent(ByteReader& r) {
  READ(kind, r.u8("an input's kind"));
  switch (kind) {
    case kKey: {
      READ(key, r.u8("a key"));
      if (key > kLastKey) return fail("an unknown key " + std::to_string(key));
      READ(down, getFlag(r, "a key"));
      return InputEvent(KeyEvent{static_cast<Key>(key), down});
    }
    case kControl: {
      READ(name, r.text("a control"));
      READ(down, getFlag(r, "a control"));
      return InputEvent(ControlEvent{std::move(name), down});
    }
    case kPointer: {
      READ(id, r.svarint("a pointer"));
      READ(phase, r.u8("a pointer"));
      // The cast below does no checking of its own, so a phase byte above Up is stopped here.
      if (phase > static_cast<std::uint8_t>(PointerEvent::Phase::Up)) return fail("an unknown pointer phase");
      READ(x, r.f32("a pointer"));
      READ(y, r.f32("a pointer"));
      return InputEvent(PointerEvent{id, static_cast<PointerEvent::Phase>(phase), {x, y}});
    }
    case kHost: {
      READ(text, r.text("a host message"));
      return InputEvent(HostMessage{std::move(text)});
    }
    case kClick: {
      READ(path, r.text("a click"));
      return InputEvent(ClickEvent{std::move(path)});
    }
    case kPad: {
      READ(button, r.u8("a gamepad button"));
      if (button > kLastPadButton) return fail("an unknown gamepad button " + std::to_string(button));
      READ(down, getFlag(r, "a gamepad button"));
      return InputEvent(PadEvent{static_cast<PadButton>(button), down});
    }
    default:
      return fail("an input of unknown kind " + std::to_string(kind));
  }
}

// Keeps the pairs in file order, duplicates included. An empty text still has its length byte, so
// a pair takes at least two bytes and the limit in count() holds.
Result<std::vector<std::pair<std::string, std::string>>> getPairs(ByteReader& r, const char* what) {
  READ(n, r.count(what));
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t i = 0; i < n; ++i) {
    READ(a, r.text(what));
    READ(b, r.text(what));
    out.emplace_back(std::move(a), std::move(b));
  }
  return out;
}

Result<std::uint64_t> getU64(ByteReader& r, const char* what) {
  READ(lo, r.u32le(what));
  READ(hi, r.u32le(what));
  return static_cast<std::uint64_t>(lo) | (static_cast<std::uint64_t>(hi) << 32);
}

// Reads everything between the game version and the check sum, in the order encodeReplay writes
// it. `out` is filled along the way and is only partly set when an error returns; decodeReplay
// then drops it.
Result<void> getBody(ByteReader& r, std::uint8_t format, Replay& out) {
  READ(scene, r.text("the scene"));
  out.scene = std::move(scene);
  READ(seed, r.varint("the seed"));
  out.seed = seed;
  READ(today, r.text("the date"));
  out.today = std::move(today);
  READ(sw, r.f32("the screen size"));
  READ(sh, r.f32("the screen size"));
  out.screen = {sw, sh};
  READ(scale, r.f32("the time scale"));
  // Zero is accepted, as a run may begin with time stopped; negative, infinite and NaN scales are
  // refused.
  if (!std::isfinite(scale) || scale < 0) return fail("a bad time scale");
  out.timeScale = scale;
  READ(context, getPairs(r, "the game's context"));
  out.context = std::map<std::string, std::string>(context.begin(), context.end());
  READ(prefCount, r.count("the store"));
  for (std::size_t i = 0; i < prefCount; ++i) {
    READ(key, r.text("a store key"));
    READ(value, getValue(r));
    out.prefs.emplace_back(std::move(key), std::move(value));
  }
  READ(statics, getPairs(r, "the statics"));
  out.statics = std::move(statics);
  READ(kept, getPairs(r, "the kept labels"));
  out.keptTexts = std::move(kept);
  READ(rewardCount, r.count("the reward keys"));
  for (std::size_t i = 0; i < rewardCount; ++i) {
    READ(key, r.text("a reward key"));
    out.rewardKeys.push_back(std::move(key));
  }
  READ(rootCount, r.count("the kept objects"));
  for (std::size_t i = 0; i < rootCount; ++i) {
    READ(name, r.text("a kept object"));
    out.keptRoots.push_back(std::move(name));
  }
  READ(keyCount, r.count("the held keys"));
  for (std::size_t i = 0; i < keyCount; ++i) {
    READ(key, r.u8("a held key"));
    if (key > kLastKey) return fail("an unknown held key");
    out.held.keys.insert(static_cast<Key>(key));
  }
  READ(controlCount, r.count("the held controls"));
  for (std::size_t i = 0; i < controlCount; ++i) {
    READ(name, r.text("a held control"));
    out.held.controls.insert(std::move(name));
  }
  READ(pointerCount, r.count("the held pointers"));
  for (std::size_t i = 0; i < pointerCount; ++i) {
    READ(id, r.svarint("a held pointer"));
    READ(x, r.f32("a held pointer"));
    READ(y, r.f32("a held pointer"));
    // The file has only the id and the position of a held pointer; the last member is set to false
    // for each one.
    out.held.pointers.push_back({id, {x, y}, false});
  }
  // In a format 1 file the input count comes next, and reading a pad count here would swallow it.
  if (format >= 2) {
    READ(padCount, r.count("the held pad buttons"));
    for (std::size_t i = 0; i < padCount; ++i) {
      READ(button, r.u8("a held pad button"));
      if (button > kLastPadButton) return fail("an unknown held pad button");
      out.held.pads.insert(static_cast<PadButton>(button));
    }
  }

  READ(inputCount, r.count("the inputs"));
  std::uint64_t frame = 0;
  for (std::size_t i = 0; i < inputCount; ++i) {
    READ(delta, r.varint("an input's frame"));
    // Frames are stored as steps from the entry before: 5, 0, 4 stand for frames 5, 5 and 9. A
    // step of 0 is normal, as several inputs can fall in one frame.
    frame += delta;
    if (frame > UINT32_MAX) return fail("an input's frame out of range");
    READ(event, getEvent(r));
    out.inputs.push_back({static_cast<std::uint32_t>(frame), std::move(event)});
  }
  READ(screenCount, r.count("the screen sizes"));
  // Screen sizes have their own chain of steps, so the sum starts again from 0.
  frame = 0;
  for (std::size_t i = 0; i < screenCount; ++i) {
    READ(delta, r.varint("a screen size's frame"));
    frame += delta;
    if (frame > UINT32_MAX) return fail("a screen size's frame out of range");
    READ(w, r.f32("a screen size"));
    READ(h, r.f32("a screen size"));
    out.screens.push_back({static_cast<std::uint32_t>(frame), {w, h}});
  }
  READ(interval, r.varint("the pose interval"));
  // Zero must not get through, because PoseTrack::at divides by the interval.
  if (interval < 1 || interval > 600) return fail("a pose interval out of range");
  out.poses.interval = static_cast<std::uint32_t>(interval);
  READ(partCount, r.count("the posed parts"));
  for (std::size_t i = 0; i < partCount; ++i) {
    READ(path, r.text("a posed part"));
    out.poses.parts.push_back(std::move(path));
  }
  READ(samples, r.count("the pose samples"));
  // Without parts a sample takes no bytes, so what is left of the file would say nothing about
  // whether the count is right.
  if (partCount == 0 && samples != 0) return fail("pose samples without parts");
  // Three running totals per part, for x, y and rotation; those of part p begin at p * 3.
  std::vector<std::int64_t> last(partCount * 3, 0);
  out.poses.poses.reserve(samples * partCount);
  for (std::size_t s = 0; s < samples; ++s)
    for (std::size_t p = 0; p < partCount; ++p) {
      std::int64_t v[3];
      for (int k = 0; k < 3; ++k) {
        READ(d, r.svarint("a pose"));
        // Summed as whole steps and divided only for the result, so no rounding piles up: 1500 and
        // then +20 gives 1520, which is 1.52.
        last[p * 3 + k] += d;
        v[k] = last[p * 3 + k];
      }
      out.poses.poses.push_back({static_cast<float>(static_cast<double>(v[0]) / kMetreSteps),
                                 static_cast<float>(static_cast<double>(v[1]) / kMetreSteps),
                                 static_cast<float>(static_cast<double>(v[2]) / kDegreeSteps)});
    }

  READ(frames, r.varint("the run's length"));
  if (frames > UINT32_MAX) return fail("the run's length out of range");
  out.frames = static_cast<std::uint32_t>(frames);
  READ(outcome, r.text("the outcome"));
  out.outcome = std::move(outcome);
  READ(seconds, r.f64("the run's time"));
  out.gameSeconds = seconds;
  // Hashes first, for bodies, store and labels, then the three counts in the matching order; the
  // fields have similar types, so a swap would compile unnoticed.
  READ(hb, getU64(r, "the end state"));
  READ(hs, getU64(r, "the end state"));
  READ(hl, getU64(r, "the end state"));
  READ(nb, r.varint("the end state"));
  READ(nk, r.varint("the end state"));
  READ(nl, r.varint("the end state"));
  out.endHash = {
      hb, hs, hl, static_cast<std::uint32_t>(nb), static_cast<std::uint32_t>(nk), static_cast<std::uint32_t>(nl)};
  return {};
}

#undef READ

}  // namespace

// An empty track or an unknown part gives a pose of zeros. Otherwise it blends the two samples
// around the frame, each found at sample * parts.size() + part.
PoseTrack::Pose PoseTrack::at(std::size_t part, double frame) const {
  const std::size_t n = samples();
  if (n == 0 || part >= parts.size()) return {};
  // Sample s was taken at frame s * interval + 1.
  const double s = std::max(0.0, (frame - 1) / interval);
  const auto i = static_cast<std::size_t>(s);
  // Covers the last sample, everything after it and a track of one sample, so the lookup of i + 1
  // below stays inside the list.
  if (i + 1 >= n) return poses[(n - 1) * parts.size() + part];
  const Pose& a = poses[i * parts.size() + part];
  const Pose& b = poses[(i + 1) * parts.size() + part];
  const float t = static_cast<float>(s - static_cast<double>(i));
  // Rotation the short way round.
  float turn = std::fmod(b.rotation - a.rotation, 360.0f);
  // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 degrees
  // is -340, which becomes +20, and halfway the result is 360.
  if (turn > 180) turn -= 360;
  if (turn < -180) turn += 360;
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.rotation + turn * t};
}

// The order of the writes is the format, and getBody has to mirror it. A field added here needs a
// higher kFormat and a format test in the reader, as the held pad buttons have.
std::vector<std::uint8_t> encodeReplay(const Replay& rp) {
  ByteWriter w;
  w.raw(std::string_view(kMagic, sizeof kMagic));
  w.u8(kFormat);
  w.text(rp.gameVersion);
  w.text(rp.scene);
  w.varint(rp.seed);
  w.text(rp.today);
  w.f32(rp.screen.x);
  w.f32(rp.screen.y);
  w.f32(rp.timeScale);
  w.varint(rp.context.size());
  for (const auto& [k, v] : rp.context) {
    w.text(k);
    w.text(v);
  }
  w.varint(rp.prefs.size());
  for (const auto& [k, v] : rp.prefs) {
    w.text(k);
    putValue(w, v);
  }
  // Both lists hold pairs of texts and share a loop; their order here, statics before kept labels,
  // is the order in the file.
  for (const auto* list : {&rp.statics, &rp.keptTexts}) {
    w.varint(list->size());
    for (const auto& [a, b] : *list) {
      w.text(a);
      w.text(b);
    }
  }
  for (const auto* list : {&rp.rewardKeys, &rp.keptRoots}) {
    w.varint(list->size());
    for (const auto& k : *list) w.text(k);
  }
  w.varint(rp.held.keys.size());
  for (Key k : rp.held.keys) w.u8(static_cast<std::uint8_t>(k));
  w.varint(rp.held.controls.size());
  for (const auto& c : rp.held.controls) w.text(c);
  w.varint(rp.held.pointers.size());
  for (const auto& p : rp.held.pointers) {
    w.svarint(p.id);
    w.f32(p.position.x);
    w.f32(p.position.y);
  }
  w.varint(rp.held.pads.size());
  for (PadButton b : rp.held.pads) w.u8(static_cast<std::uint8_t>(b));

  w.varint(rp.inputs.size());
  std::uint32_t frame = 0;
  for (const auto& in : rp.inputs) {
    // The subtraction is unsigned, so inputs must be in frame order. An earlier frame after a
    // later one would wrap to a huge step, which the reader refuses as out of range.
    w.varint(in.frame - frame);
    frame = in.frame;
    putEvent(w, in.event);
  }
  w.varint(rp.screens.size());
  frame = 0;
  for (const auto& s : rp.screens) {
    w.varint(s.frame - frame);
    frame = s.frame;
    w.f32(s.size.x);
    w.f32(s.size.y);
  }
  const PoseTrack& track = rp.poses;
  w.varint(track.interval);
  w.varint(track.parts.size());
  for (const auto& p : track.parts) w.text(p);
  // samples() rounds down, so poses that do not fill a whole sample are left out.
  w.varint(track.samples());
  std::vector<std::int64_t> last(track.parts.size() * 3, 0);
  for (std::size_t s = 0; s < track.samples(); ++s)
    for (std::size_t p = 0; p < track.parts.size(); ++p) {
      const auto& pose = track.poses[s * track.parts.size() + p];
      const std::int64_t v[3] = {quantize(pose.x, kMetreSteps), quantize(pose.y, kMetreSteps),
                                 quantize(pose.rotation, kDegreeSteps)};
      for (int k = 0; k < 3; ++k) {
        // Steps are taken from the same part's previous sample, and the first sample counts from
        // 0. A part that moves from 1500 to 1520 costs one byte for +20, where the full value
        // needs two.
        w.svarint(v[k] - last[p * 3 + k]);
        last[p * 3 + k] = v[k];
      }
    }

  w.varint(rp.frames);
  w.text(rp.outcome);
  w.f64(rp.gameSeconds);
  putU64(w, rp.endHash.bodies);
  putU64(w, rp.endHash.store);
  putU64(w, rp.endHash.labels);
  w.varint(rp.endHash.bodyCount);
  w.varint(rp.endHash.keyCount);
  w.varint(rp.endHash.labelCount);
  // The sum is worked out before its own bytes are appended, so it covers all that precedes it,
  // magic and format byte included.
  w.u32le(crc32(w.bytes().data(), w.bytes().size()));
  // Hands over the local writer's buffer without copying it.
  return std::move(w.bytes());
}

// Its errors are written to follow a file name, as in "is damaged", and readReplay puts that name
// in front.
Result<Replay> decodeReplay(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < sizeof kMagic || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
    return fail("is not a stickdrive replay");
  // Eight bytes of magic, one of format and four of check sum make 13 the least; the subtractions
  // below rely on that.
  if (bytes.size() < sizeof kMagic + 1 + 4) return fail("is damaged: it is too short to be a replay");
  // Looked at before the check sum, so a file in an unknown format is reported as such even if its
  // sum is kept differently.
  const std::uint8_t format = bytes[sizeof kMagic];
  if (format < kOldestFormat || format > kFormat)
    return fail("was written in replay format " + std::to_string(format) +
                ", and this version of stickdrive reads formats " + std::to_string(kOldestFormat) + " to " +
                std::to_string(kFormat) + " only");
  const std::size_t body = bytes.size() - 4;
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(bytes[body + i]) << (8 * i);
  // Compared before anything is parsed, so accidental damage is reported as that and not as some
  // odd field.
  if (crc32(bytes.data(), body) != stored) return fail("is damaged: its check sum does not match its contents");

  // The reader begins after the magic and the format byte, so "at byte 0" in its messages is byte
  // 9 of the file.
  ByteReader r(bytes.data() + sizeof kMagic + 1, body - sizeof kMagic - 1);
  Replay out;
  auto version = r.text("the game version");
  if (!version) return fail("is damaged: " + version.error());
  out.gameVersion = *version;
  if (auto b = getBody(r, format, out); !b) return fail("is damaged: " + b.error());
  // The fields must use up the bytes exactly; a remainder means writer and reader disagree about
  // the layout.
  if (!r.atEnd())
    return fail("is damaged: " + std::to_string(body - sizeof kMagic - 1 - r.offset()) + " bytes after its end");
  return out;
}

Result<Replay> readReplay(const std::filesystem::path& file, const std::string& gameVersion) {
  std::error_code ec;
  // The error_code forms do not throw; a path that cannot be examined ends in this error too.
  if (!std::filesystem::is_regular_file(file, ec))
    return fail("cannot read the replay " + file.string() +
                (std::filesystem::exists(file, ec) ? ": not a file" : ": it does not exist"));
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot read the replay " + file.string());
  std::vector<std::uint8_t> bytes;
  // Filling the vector can throw, for example when memory runs out, and that becomes an ordinary
  // error here.
  try {
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {
    return fail("cannot read the replay " + file.string() + ": " + e.what());
  }
  if (in.bad()) return fail("cannot read the replay " + file.string());
  auto replay = decodeReplay(bytes);
  if (!replay) return fail("the file " + file.string() + " " + replay.error());
  // Compared as exact text, and only after decoding, so a damaged file is called damaged whatever
  // version it names.
  if (replay->gameVersion != gameVersion)
    return fail("the replay " + file.string() + " was recorded by stickdrive " + replay->gameVersion +
                "; this is stickdrive " + gameVersion +
                ", whose physics or content may differ, so it is not played (it could not be played exactly)");
  return replay;
}

Result<void> writeReplay(const std::filesystem::path& file, const Replay& replay) {
  const auto bytes = encodeReplay(replay);
  std::error_code ec;
  // ec is not looked at here: a bare file name has an empty parent, and if a needed folder is
  // missing the open below fails.
  std::filesystem::create_directories(file.parent_path(), ec);
  // Lies beside the target, "run" becoming "run.part", so the rename stays within one folder.
  const std::filesystem::path temporary = file.string() + ".part";
  {
    // The stream's block ends before the rename, which closes the file; Windows may refuse to
    // rename one that is still open.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return fail("cannot write the replay " + temporary.string());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out first, so a full disk shows in the test below and not unnoticed on
    // closing.
    out.flush();
    if (!out) return fail("cannot write the replay " + temporary.string());
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return fail("cannot write the replay " + file.string() + ": " + ec.message());
  }
  return {};
}

}  // namespace engine::replay
