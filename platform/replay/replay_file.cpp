// The replay file, format 2 (all numbers little-endian or varints; texts are a varint length and
// UTF-8 bytes):
//
//   "STKDRPLY"  format (1 byte)  game version (text)
//   start, run and end sections, as replay_layout.hpp describes them
//   CRC-32 of everything before it (4 bytes)
//
// A replay may come from someone else, so reading trusts nothing in it: the magic and the size are
// checked before the file is read, every value is range-checked as it is read, and the run it claims
// must fit what it holds (its length against its poses and inputs, and the longest run the game keeps).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/content/content_library.hpp"
#include "platform/core/application.hpp"
#include "platform/core/message_text.hpp"
#include "platform/replay/byte_codec.hpp"
#include "platform/replay/replay.hpp"
#include "platform/replay/replay_layout.hpp"

namespace engine::replay {

namespace {

constexpr char kMagic[8] = {'S', 'T', 'K', 'D', 'R', 'P', 'L', 'Y'};

// Writes the fields the layout walks; the ranges are the reader's business.
class LayoutWriter {
 public:
  bool ok() const { return true; }
  void text(const std::string& s, const char*) { w_.text(s); }
  template <class T>
  void number(const T& v, const char*, std::uint64_t = 0, std::uint64_t = std::numeric_limits<T>::max()) {
    w_.varint(v);
  }
  template <class T>
  void signedNumber(const T& v, const char*) {
    w_.svarint(v);
  }
  void f32(const float& v, const char*, layout::Range) { w_.f32(v); }
  void f64(const double& v, const char*, layout::Range) { w_.f64(v); }
  void fixed64(const std::uint64_t& v, const char*) {
    w_.u32le(static_cast<std::uint32_t>(v));
    w_.u32le(static_cast<std::uint32_t>(v >> 32));
  }
  template <class E>
  void code(const E& e, const char*, std::uint8_t) {
    w_.u8(static_cast<std::uint8_t>(e));
  }
  void flag(const bool& b, const char*) { w_.u8(b ? 1 : 0); }
  void count(const std::size_t& n, const char*, std::size_t) { w_.varint(n); }
  template <class C, class F>
  void list(const C& items, const char*, F&& each) {
    w_.varint(items.size());
    for (const auto& item : items) each(item);
  }
  void frame(const std::uint32_t& frame, std::uint32_t& previous, const char*) {
    w_.varint(frame - previous);
    previous = frame;
  }
  // A part flung out of the world is kept at its edge, so that every file written can be read.
  void poseStep(const float& v, std::int64_t& last, double steps, double bound, const char*) {
    const double within = std::isnan(v) ? 0.0 : std::clamp(static_cast<double>(v), -bound, bound);
    const auto q = static_cast<std::int64_t>(std::llround(within * steps));
    w_.svarint(q - last);
    last = q;
  }
  void check(bool, const char*) {}
  template <class V>
  void resize(const V&, std::size_t) {}

  ByteWriter& bytes() { return w_; }

 private:
  ByteWriter w_;
};

// What a list's reader builds one at a time: a map's entries are built as plain pairs.
template <class C>
struct ElementOf {
  using type = typename C::value_type;
};
template <class K, class V, class Less, class A>
struct ElementOf<std::map<K, V, Less, A>> {
  using type = std::pair<K, V>;
};

// Reads the fields the layout walks. The first problem stops it: every later step does nothing, and
// the problem, with the byte it was found at, is what reading the file says.
class LayoutReader {
 public:
  LayoutReader(const std::uint8_t* data, std::size_t size) : r_(data, size), size_(size) {}
  bool ok() const { return !problem_; }
  const std::optional<std::string>& problem() const { return problem_; }
  bool atEnd() const { return r_.atEnd(); }
  std::size_t left() const { return size_ - r_.offset(); }

  void text(std::string& s, const char* what) {
    if (ok()) take(r_.text(what), s);
  }
  template <class T>
  void number(T& v, const char* what, std::uint64_t lo = 0, std::uint64_t hi = std::numeric_limits<T>::max()) {
    std::uint64_t n = 0;
    if (!ok() || !take(r_.varint(what), n)) return;
    if (n < lo || n > hi) return outOfRange(what, std::to_string(n));
    v = static_cast<T>(n);
  }
  template <class T>
  void signedNumber(T& v, const char* what) {
    std::int64_t n = 0;
    if (!ok() || !take(r_.svarint(what), n)) return;
    if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
      return outOfRange(what, std::to_string(n));
    v = static_cast<T>(n);
  }
  void f32(float& v, const char* what, layout::Range range) {
    float x = 0;
    if (ok() && take(r_.f32(what), x)) v = checked(x, what, range);
  }
  void f64(double& v, const char* what, layout::Range range) {
    double x = 0;
    if (ok() && take(r_.f64(what), x)) v = checked(x, what, range);
  }
  void fixed64(std::uint64_t& v, const char* what) {
    std::uint32_t lo = 0, hi = 0;
    if (ok() && take(r_.u32le(what), lo) && take(r_.u32le(what), hi))
      v = static_cast<std::uint64_t>(lo) | (static_cast<std::uint64_t>(hi) << 32);
  }
  template <class E>
  void code(E& e, const char* what, std::uint8_t last) {
    std::uint8_t c = 0;
    if (!ok() || !take(r_.u8(what), c)) return;
    if (c > last) return damaged(std::string("an unknown ") + what + " " + std::to_string(c));
    e = static_cast<E>(c);
  }
  void flag(bool& b, const char* what) {
    std::uint8_t c = 0;
    code(c, what, 1);
    b = c == 1;
  }
  // A count of things that each take at least `bytesEach` bytes: more than the rest of the file holds
  // is damage (and nothing is allocated for it).
  void count(std::size_t& n, const char* what, std::size_t bytesEach) {
    std::uint64_t c = 0;
    if (!ok() || !take(r_.varint(what), c)) return;
    if (bytesEach > 0 && c > left() / bytesEach) return damaged(std::string("an impossible count in ") + what);
    n = static_cast<std::size_t>(c);
  }
  template <class C, class F>
  void list(C& items, const char* what, F&& each) {
    std::size_t n = 0;
    count(n, what, 1);
    for (std::size_t i = 0; i < n && ok(); ++i) {
      typename ElementOf<C>::type item{};
      each(item);
      if (!ok()) return;
      if constexpr (requires { items.push_back(std::move(item)); })
        items.push_back(std::move(item));
      else
        items.insert(std::move(item));
    }
  }
  void frame(std::uint32_t& frame, std::uint32_t& previous, const char* what) {
    std::uint64_t delta = 0;
    if (!ok() || !take(r_.varint(what), delta)) return;
    if (delta > std::numeric_limits<std::uint32_t>::max() - previous)
      return outOfRange(what, std::to_string(previous) + " + " + std::to_string(delta));
    frame = previous + static_cast<std::uint32_t>(delta);
    previous = frame;
  }
  // A difference from the part's previous sample: added without overflow, and the sum must stay
  // within `bound` (in the value's own unit).
  void poseStep(float& v, std::int64_t& last, double steps, double bound, const char* what) {
    std::int64_t delta = 0;
    if (!ok() || !take(r_.svarint(what), delta)) return;
    std::int64_t sum = 0;
    const auto limit = static_cast<std::int64_t>(bound * steps);
    if (__builtin_add_overflow(last, delta, &sum) || sum < -limit || sum > limit)
      return outOfRange(what, "more than " + std::to_string(static_cast<long long>(bound)) + " from the origin");
    last = sum;
    v = static_cast<float>(static_cast<double>(sum) / steps);
  }
  void check(bool holds, const char* what) {
    if (ok() && !holds) damaged(what);
  }
  template <class V>
  void resize(V& items, std::size_t n) {
    if (ok()) items.resize(n);
  }

 private:
  template <class T>
  bool take(Result<T> r, T& into) {
    if (!r) {
      problem_ = "is damaged: " + r.error();
      return false;
    }
    into = std::move(*r);
    return true;
  }
  void damaged(const std::string& what) {
    problem_ = "is damaged: " + what + " (at byte " + std::to_string(position()) + ")";
  }
  void outOfRange(const char* what, const std::string& value) {
    problem_ =
        std::string("holds ") + what + " out of range (" + value + "; at byte " + std::to_string(position()) + ")";
  }
  double checked(double x, const char* what, layout::Range range) {
    if (!std::isfinite(x) || x < range.lo || x > range.hi) {
      outOfRange(what, clipForMessage(std::to_string(x), 40));
      return 0;
    }
    return x;
  }
  std::size_t position() const { return r_.offset() + sizeof kMagic + 1; }

  ByteReader r_;
  std::size_t size_;
  std::optional<std::string> problem_;
};

// What the sections say must hang together, and fit what a recorded run can be.
std::optional<std::string> claimsAnImpossibleRun(const Replay& r) {
  if (!isSafeContentName(r.scene)) return "names a scene \"" + clipForMessage(r.scene) + "\" that cannot be one";
  if (!parseIsoDate(r.today)) return "holds the date \"" + clipForMessage(r.today) + "\", which is not a date";
  if (r.frames > kLongestRunFrames)
    return "claims a run of " + std::to_string(r.frames) + " frames, longer than any the game records (" +
           std::to_string(kLongestRunFrames) + ")";
  for (const auto& in : r.inputs)
    if (in.frame > r.frames + 1)
      return "holds an input for frame " + std::to_string(in.frame) + " of a run of " + std::to_string(r.frames);
  for (const auto& s : r.screens)
    if (s.frame > r.frames + 1)
      return "holds a screen size for frame " + std::to_string(s.frame) + " of a run of " + std::to_string(r.frames);
  // A run that tracked poses tracked them to its end, a sample every `interval` frames.
  const PoseTrack& track = r.poses;
  if (!track.parts.empty()) {
    const std::uint64_t covered = (static_cast<std::uint64_t>(track.samples()) + 1) * track.interval;
    if (r.frames > covered)
      return "claims a run of " + std::to_string(r.frames) + " frames but holds its poses for " +
             std::to_string(covered) + " frames";
    if (track.samples() > r.frames / track.interval + 2)
      return "holds " + std::to_string(track.samples()) + " pose samples for a run of " + std::to_string(r.frames) +
             " frames";
  }
  return std::nullopt;
}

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

std::vector<std::uint8_t> encodeReplay(const Replay& rp) {
  LayoutWriter w;
  w.bytes().raw(std::string_view(kMagic, sizeof kMagic));
  w.bytes().u8(layout::kFormat);
  w.text(rp.gameVersion, "the game version");
  layout::startSection(w, rp, layout::kFormat);
  layout::runSection(w, rp);
  layout::endSection(w, rp);
  auto& bytes = w.bytes().bytes();
  w.bytes().u32le(crc32(bytes.data(), bytes.size()));
  return std::move(bytes);
}

Result<Replay> decodeReplay(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < sizeof kMagic || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
    return fail("is not a stickdrive replay");
  if (bytes.size() < sizeof kMagic + 1 + 4) return fail("is damaged: it is too short to be a replay");
  const std::uint8_t format = bytes[sizeof kMagic];
  if (format < layout::kOldestFormat || format > layout::kFormat)
    return fail("was written in replay format " + std::to_string(format) +
                ", and this version of stickdrive reads formats " + std::to_string(layout::kOldestFormat) + " to " +
                std::to_string(layout::kFormat) + " only");
  const std::size_t body = bytes.size() - 4;
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(bytes[body + i]) << (8 * i);
  if (crc32(bytes.data(), body) != stored) return fail("is damaged: its check sum does not match its contents");

  LayoutReader r(bytes.data() + sizeof kMagic + 1, body - sizeof kMagic - 1);
  Replay out;
  r.text(out.gameVersion, "the game version");
  layout::startSection(r, out, format);
  layout::runSection(r, out);
  layout::endSection(r, out);
  if (r.problem()) return fail(*r.problem());
  if (!r.atEnd()) return fail("is damaged: " + std::to_string(r.left()) + " bytes after its end");
  if (auto impossible = claimsAnImpossibleRun(out)) return fail(*impossible);
  return out;
}

Result<Replay> readReplay(const std::filesystem::path& file, const std::string& gameVersion) {
  const std::string name = clipForMessage(file.string(), 1000);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    return fail("cannot read the replay " + name +
                (std::filesystem::exists(file, ec) ? ": not a file" : ": it does not exist"));
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot read the replay " + name);
  // The magic first, then the size: a foreign or enormous file is refused without reading it.
  char magic[sizeof kMagic] = {};
  in.read(magic, sizeof magic);
  if (in.gcount() != static_cast<std::streamsize>(sizeof magic) || !std::equal(magic, magic + sizeof magic, kMagic))
    return fail("the file " + name + " is not a stickdrive replay");
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return fail("cannot read the replay " + name + ": " + ec.message());
  if (size > kLargestReplayBytes)
    return fail("the file " + name + " is not a replay this game could have written: it holds " + std::to_string(size) +
                " bytes, and a replay is at most " + std::to_string(kLargestReplayBytes));
  std::vector<std::uint8_t> bytes(magic, magic + sizeof magic);
  try {
    bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {
    return fail("cannot read the replay " + name + ": " + e.what());
  }
  if (in.bad() || bytes.size() > kLargestReplayBytes) return fail("cannot read the replay " + name);
  auto replay = decodeReplay(bytes);
  if (!replay) return fail("the file " + name + " " + replay.error());
  if (replay->gameVersion != gameVersion)
    return fail("the replay " + name + " was recorded by stickdrive " + clipForMessage(replay->gameVersion) +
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
