/*
 * Walks the chunks of a RIFF/WAVE file by seeking from header to header, and works out the sound's
 * format and how many frames it holds. The walk keeps the last fmt chunk it parsed and the frame
 * count of a fact chunk, and ends at the first data chunk, where both are combined with that
 * chunk's size. The format must therefore come before the data. A failed check returns at once
 * with its reason.
 */
#include "platform/audio/wav_info.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace engine {

namespace {

// Little-endian, whatever the host's byte order: 44 AC 00 00 gives 44100. Each byte is widened to
// unsigned before its shift, since a top byte of 0x80 or more shifted by 24 as an int would reach
// the sign bit.
std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool tagIs(const unsigned char* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

std::string tagText(const unsigned char* p) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += (p[i] >= 0x20 && p[i] < 0x7f) ? static_cast<char>(p[i]) : '?';
  return s;
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kImaAdpcm = 0x11;

// An IMA ADPCM block: a 4-byte header a channel (the first frame and the step), then 4 bits a
// frame and channel.
std::uint64_t imaFramesIn(std::uint64_t bytes, int channels) {
  // For a stereo block of 1024 bytes the header is 8 bytes; the other 1016 hold 2032 four-bit
  // codes, 1016 a channel, and the header's own frame makes 1017.
  const std::uint64_t header = 4u * static_cast<std::uint64_t>(channels);
  // A piece shorter than its header holds no frame, and the unsigned subtraction below would wrap
  // around.
  if (bytes < header) return 0;
  return (bytes - header) * 2 / static_cast<std::uint64_t>(channels) + 1;
}
constexpr std::uint16_t kExtensible = 0xfffe;

Result<WavInfo> parseFormat(const unsigned char* f, std::uint32_t size) {
  if (size < 16) return fail("its fmt chunk is " + std::to_string(size) + " bytes, at least 16 expected");
  WavInfo info;
  std::uint16_t format = le16(f);
  info.channels = le16(f + 2);
  std::uint32_t rate = le32(f + 4);
  std::uint16_t blockAlign = le16(f + 12);
  info.bitsPerSample = le16(f + 14);
  if (format == kExtensible) {
    if (size < 40) return fail("its extensible fmt chunk is " + std::to_string(size) + " bytes, 40 expected");
    format = le16(f + 24);  // the first two bytes of the sub-format GUID
  }
  info.format = format;
  info.blockAlign = blockAlign;
  if (format == kImaAdpcm) {
    if (size < 20) return fail("its IMA ADPCM fmt chunk is " + std::to_string(size) + " bytes, 20 expected");
    if (info.bitsPerSample != 4) return fail(std::to_string(info.bitsPerSample) + "-bit IMA ADPCM is not supported");
    if (info.channels < 1 || info.channels > 2)
      return fail("it has " + std::to_string(info.channels) + " channels (IMA ADPCM: 1 or 2 supported)");
    if (rate < 1000 || rate > 384000) return fail("its sample rate " + std::to_string(rate) + " Hz is not supported");
    info.sampleRate = static_cast<int>(rate);
    info.samplesPerBlock = le16(f + 18);
    const std::uint64_t fits = imaFramesIn(blockAlign, info.channels);
    // The channel count was checked above, so neither this remainder nor imaFramesIn divides by
    // zero. A mono block of 256 bytes must declare 505 frames; one of 4 bytes is just a header
    // with a single frame and is refused, as is a block size of zero.
    if (blockAlign % (4 * info.channels) != 0 || fits < 2 || static_cast<std::uint64_t>(info.samplesPerBlock) != fits)
      return fail("its IMA ADPCM blocks of " + std::to_string(blockAlign) + " bytes do not hold the " +
                  std::to_string(info.samplesPerBlock) + " frames it declares");
    return info;
  }
  if (format != kPcm && format != kFloat)
    return fail("its encoding " + std::to_string(format) + " is not supported (PCM, float or IMA ADPCM expected)");
  bool bitsOk = format == kPcm ? (info.bitsPerSample == 8 || info.bitsPerSample == 16 || info.bitsPerSample == 24 ||
                                  info.bitsPerSample == 32)
                               : info.bitsPerSample == 32;
  if (!bitsOk) return fail(std::to_string(info.bitsPerSample) + "-bit samples are not supported");
  if (info.channels < 1 || info.channels > 8)
    return fail("it has " + std::to_string(info.channels) + " channels (1 to 8 supported)");
  if (rate < 1000 || rate > 384000) return fail("its sample rate " + std::to_string(rate) + " Hz is not supported");
  info.sampleRate = static_cast<int>(rate);
  // Holds the header to packed samples: 16-bit stereo must say 4 bytes. Frames are later counted
  // from the channels and bits, whose product is at least one byte here.
  if (blockAlign != info.channels * info.bitsPerSample / 8)
    return fail("its block size " + std::to_string(blockAlign) + " does not match " + std::to_string(info.channels) +
                " channels of " + std::to_string(info.bitsPerSample) + " bits");
  return info;
}

}  // namespace

Result<WavInfo> readWavInfo(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return fail("the file does not exist");
  if (!std::filesystem::is_regular_file(path, ec)) return fail("it is not a regular file");
  const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
  if (ec) return fail("cannot read its size: " + ec.message());
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(std::string("cannot open it: ") + std::strerror(errno));

  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()))
    return fail("it is " + std::to_string(fileSize) + " bytes, too short for a WAV header");
  if (!tagIs(riff.data(), "RIFF") || !tagIs(riff.data() + 8, "WAVE"))
    return fail("it is not a WAV file (no RIFF/WAVE header)");

  std::optional<WavInfo> format;
  std::optional<std::uint32_t> factFrames;  // a compressed file's frame count, from its fact chunk
  std::uint64_t offset = 12;
  // The offsets are 64-bit, so adding a chunk's 32-bit size cannot wrap. Fewer than 8 bytes at the
  // end are no chunk header and end the walk.
  while (offset + 8 <= fileSize) {
    std::array<unsigned char, 8> head{};
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) break;
    const std::uint32_t size = le32(head.data() + 4);
    const std::uint64_t body = offset + 8;
    if (tagIs(head.data(), "fmt ")) {
      std::array<unsigned char, 40> f{};
      // Reads no more than the 40 bytes parseFormat looks at, while the declared size is passed on
      // for its length checks. A chunk of 18 bytes leaves the rest of the array zero.
      const std::uint32_t want = size < f.size() ? size : static_cast<std::uint32_t>(f.size());
      if (body + want > fileSize || !in.read(reinterpret_cast<char*>(f.data()), want))
        return fail("its fmt chunk is cut short");
      auto parsed = parseFormat(f.data(), size);
      if (!parsed) return fail(parsed.error());
      format = parsed.value();
    } else if (tagIs(head.data(), "fact") && size >= 4) {
      std::array<unsigned char, 4> frames{};
      if (!in.read(reinterpret_cast<char*>(frames.data()), frames.size())) return fail("its fact chunk is cut short");
      factFrames = le32(frames.data());
    } else if (tagIs(head.data(), "data")) {
      if (!format) return fail("its data chunk comes before the fmt chunk");
      if (body + size > fileSize)
        return fail("it is truncated: the data chunk declares " + std::to_string(size) + " bytes but " +
                    std::to_string(fileSize - body) + " follow");
      WavInfo info = *format;
      info.dataBytes = size;
      if (info.format == kImaAdpcm) {
        // Whole blocks, then what a last, shorter block holds; the fact chunk may say fewer.
        const std::uint64_t blocks = size / static_cast<std::uint64_t>(info.blockAlign);
        // Mono blocks of 256 bytes hold 505 frames, so 600 bytes of data are two blocks and 88
        // bytes over: 1010 + (88 - 4) * 2 + 1 = 1179 frames.
        info.frames = blocks * static_cast<std::uint64_t>(info.samplesPerBlock) +
                      imaFramesIn(size % static_cast<std::uint64_t>(info.blockAlign), info.channels);
        if (factFrames && *factFrames < info.frames) info.frames = *factFrames;
      } else {
        info.frames = size / static_cast<std::uint64_t>(info.channels * info.bitsPerSample / 8);
      }
      if (info.frames == 0) return fail("it holds no samples");
      return info;
    } else if (size > fileSize) {
      // For these other chunks only a size beyond the whole file is an error. A smaller overrun
      // puts the next offset past the end, and the loop finishes with a missing chunk reported.
      return fail("its chunk \"" + tagText(head.data()) + "\" declares more bytes than the file holds");
    }
    offset = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  return fail(format ? "it has no data chunk" : "it has no fmt chunk");
}

}  // namespace engine
