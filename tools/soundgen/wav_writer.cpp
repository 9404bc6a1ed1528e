/*
 * Lays a clip out as WAV bytes in memory and, separately, writes a byte block to disk. The put
 * helpers append low byte first whatever the machine's own byte order, so the order of the calls
 * in the encoder is the file layout.
 */
#include "tools/soundgen/wav_writer.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace soundgen {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xffu));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xffu));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The [5] accepts just four-letter literals; their closing zero is not written.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const Clip& clip) {
  constexpr std::uint16_t kChannels = 1;
  constexpr std::uint16_t kBits = 16;
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate);

  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // Counts what follows this field, the 44-byte header less 8: 1000 samples give 2000 data bytes
  // and 2036 here.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, kChannels);
  put32(out, rate);
  put32(out, rate * kChannels * kBits / 8);
  put16(out, kChannels * kBits / 8);
  put16(out, kBits);
  putTag(out, "data");
  put32(out, dataBytes);
  // The cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FE FF.
  for (std::int16_t s : clip.samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

std::string writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return "cannot open " + path.string() + " for writing: " + std::strerror(errno);
  std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
  // Closing flushes buffered bytes, so a full disk may show up only here.
  bool closed = std::fclose(f) == 0;
  if (written != bytes.size() || !closed) return "cannot write " + path.string() + ": " + std::strerror(errno);
  return {};
}

}  // namespace soundgen
