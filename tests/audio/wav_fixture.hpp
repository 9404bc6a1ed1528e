#pragma once
// Builds WAV files byte by byte, right or deliberately wrong, for the audio tests.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.hpp"

namespace audio_test {

struct WavLayout {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 44100;
  std::uint16_t bits = 16;
  std::uint32_t frames = 441;      // 10 ms at 44.1 kHz
  std::int64_t declaredData = -1;  // data chunk size to claim; -1: the real size
  bool fmtFirst = true;
  std::string extraChunk;  // a chunk id placed before "data" (e.g. "LIST"), with an odd size
};

inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void tag(std::vector<std::uint8_t>& b, const std::string& t) {
  b.insert(b.end(), t.begin(), t.end());
}

inline std::vector<std::uint8_t> wavBytes(const WavLayout& s) {
  std::vector<std::uint8_t> fmt, data, body;
  tag(fmt, "fmt ");
  put32(fmt, 16);
  put16(fmt, s.format);
  put16(fmt, s.channels);
  put32(fmt, s.rate);
  put32(fmt, s.rate * s.channels * s.bits / 8);
  put16(fmt, static_cast<std::uint16_t>(s.channels * s.bits / 8));
  put16(fmt, s.bits);
  const std::uint32_t bytes = s.frames * s.channels * s.bits / 8;
  tag(data, "data");
  put32(data, s.declaredData >= 0 ? static_cast<std::uint32_t>(s.declaredData) : bytes);
  data.resize(data.size() + bytes, 0);
  if (s.fmtFirst) body.insert(body.end(), fmt.begin(), fmt.end());
  if (!s.extraChunk.empty()) {
    tag(body, s.extraChunk);
    put32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});  // odd size, one pad byte
  }
  body.insert(body.end(), data.begin(), data.end());
  if (!s.fmtFirst) body.insert(body.end(), fmt.begin(), fmt.end());
  std::vector<std::uint8_t> out;
  tag(out, "RIFF");
  put32(out, static_cast<std::uint32_t>(4 + body.size()));
  tag(out, "WAVE");
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// An IMA ADPCM file: `blocks` whole blocks of `blockAlign` bytes and a last block of `lastBytes`,
// every sample code 0 (a valid, nearly silent stream); a fact chunk when `factFrames` is given.
struct ImaLayout {
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 4;
  std::uint16_t blockAlign = 256;
  std::int32_t samplesPerBlock = -1;  // -1: what a block holds
  std::uint32_t blocks = 3;
  std::uint32_t lastBytes = 0;
  std::int64_t factFrames = -1;
};

inline std::vector<std::uint8_t> imaWavBytes(const ImaLayout& s) {
  const std::uint32_t header = 4u * s.channels;
  const auto spb = static_cast<std::uint16_t>(s.samplesPerBlock >= 0 ? s.samplesPerBlock
                                                                     : (s.blockAlign - header) * 2 / s.channels + 1);
  std::vector<std::uint8_t> body;
  tag(body, "fmt ");
  put32(body, 20);
  put16(body, 0x11);
  put16(body, s.channels);
  put32(body, s.rate);
  put32(body, s.rate * s.blockAlign / spb);
  put16(body, s.blockAlign);
  put16(body, s.bits);
  put16(body, 2);  // the extension's size
  put16(body, spb);
  if (s.factFrames >= 0) {
    tag(body, "fact");
    put32(body, 4);
    put32(body, static_cast<std::uint32_t>(s.factFrames));
  }
  const std::uint32_t bytes = s.blocks * s.blockAlign + s.lastBytes;
  tag(body, "data");
  put32(body, bytes);
  body.resize(body.size() + bytes, 0);  // each block's header: first sample 0, step 0
  std::vector<std::uint8_t> out;
  tag(out, "RIFF");
  put32(out, static_cast<std::uint32_t>(4 + body.size()));
  tag(out, "WAVE");
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace audio_test
