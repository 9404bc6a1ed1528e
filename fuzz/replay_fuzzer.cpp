// A replay file as a player may be sent one: bytes into the replay reader. A mutated file almost never
// keeps a matching check sum, so each input is also read with its last four bytes made the check sum
// of the rest, which takes the reader through every section. Whatever it accepts must write back into
// a file it accepts again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_scratch.hpp"
#include "platform/replay/byte_codec.hpp"
#include "platform/replay/replay.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  (void)engine::replay::decodeReplay(bytes);
  if (size >= 4) {
    const std::uint32_t crc = engine::replay::crc32(bytes.data(), size - 4);
    for (int i = 0; i < 4; ++i) bytes[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  }
  auto read = engine::replay::decodeReplay(bytes);
  if (!read) return 0;
  auto again = engine::replay::decodeReplay(engine::replay::encodeReplay(*read));
  if (!again) std::abort();
  return 0;
}
