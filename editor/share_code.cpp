/*
 * Writes levels as short share codes and reads them back. Encoding packs the text, turns it into
 * base64 and adds a checksum of the unpacked text; decoding undoes this in reverse and compares
 * the checksum last, on the text it has rebuilt. pack() and unpack() share one byte format and
 * must change together, under a new version number if codes already sent are to stay readable.
 * Each decoding step refuses bad input with a reason that decodeShareCode() puts into its message.
 */
#include "editor/share_code.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "levelgen/level_writer.hpp"

namespace editor {

namespace {

// A character's place is its six-bit value, and valueOf() must stay the exact inverse. The '.' is
// not among them, so it can separate the parts of a code.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int s : {18, 12, 6, 0}) out += kAlphabet[(v >> s) & 63];
  }
  // No '=' padding is written: one byte left over gives two characters and two give three. The
  // single byte "A" (65) becomes "QQ".
  if (const std::size_t left = bytes.size() - i; left > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (left == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    if (left == 2) out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

int valueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

engine::Result<std::string> unbase64(std::string_view text) {
  // A last group of one character holds six bits, too few for a byte, so no encoder output has
  // this length.
  if (text.size() % 4 == 1) return engine::fail("its text is cut short (a character is missing)");
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  unsigned v = 0;
  int bits = 0;
  for (char c : text) {
    const int d = valueOf(c);
    if (d < 0) return engine::fail("it holds a character no code has");
    v = (v << 6) | static_cast<unsigned>(d);
    bits += 6;
    // For "QQ" v is 16 * 64 + 16 = 1040 with 12 bits waiting; shifting by 4 gives 65, "A". The
    // four filler bits left at the end are dropped. Old bits in the upper part of v do no harm, as
    // the mask takes eight.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((v >> bits) & 0xff);
    }
  }
  return out;
}

// Built on the first call and then shared: entry n is the CRC step for the byte n, worked out bit
// by bit from the lowest.
const std::array<std::uint32_t, 256>& crcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Lower case with leading zeros. decodeShareCode() compares this as text, so another format would
// refuse existing codes.
std::string hex8(std::uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

// A code of version 2 packs the text first: JSON says the same names over and over, and a shipped
// level's packed code is about 40 % shorter. The packed bytes are runs: a byte n of 1..127 and then n bytes
// as they are, or a byte 128 + (length - 4) and two bytes (low first) saying how far back in what is
// unpacked so far the next 4..131 bytes are found again.
constexpr std::size_t kLongestCopy = 131, kFarthestCopy = 65535, kLongestRun = 127;
constexpr int kCandidates = 32;  // earlier places with the same four bytes tried for the longest copy

std::string pack(std::string_view in) {
  std::string out, run;
  // Writes the waiting literal bytes in pieces a head byte can count: 300 bytes go out as 127, 127
  // and 46. An empty run writes nothing, since a head of 0 is refused by unpack().
  auto endRun = [&] {
    for (std::size_t i = 0; i < run.size(); i += kLongestRun) {
      const std::size_t n = std::min(kLongestRun, run.size() - i);
      out += static_cast<char>(n);
      out.append(run, i, n);
    }
    run.clear();
  };
  constexpr std::size_t kBuckets = 1 << 14;
  // Chains of earlier positions: `newest` holds the latest one in each bucket, before[i] the one
  // that preceded i in the same bucket, and -1 ends a chain.
  std::vector<std::int64_t> newest(kBuckets, -1), before(in.size(), -1);
  auto bucket = [&](std::size_t i) {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v * 131 + static_cast<unsigned char>(in[i + k]);
    // The top 14 of 32 bits choose the bucket, so the shift of 18 and the table size of 1 << 14
    // belong together.
    return (v * 2654435761u) >> 18 & (kBuckets - 1);
  };
  auto remember = [&](std::size_t i) {
    if (i + 4 > in.size()) return;
    const auto b = bucket(i);
    before[i] = newest[b];
    newest[b] = static_cast<std::int64_t>(i);
  };
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t bestLength = 0, bestDistance = 0;
    if (i + 4 <= in.size()) {
      std::int64_t p = newest[bucket(i)];
      // Positions only get older along a chain, so the first one too far back ends the search.
      for (int tries = 0; p >= 0 && tries < kCandidates && i - static_cast<std::size_t>(p) <= kFarthestCopy; ++tries) {
        const auto from = static_cast<std::size_t>(p);
        std::size_t length = 0;
        while (length < kLongestCopy && i + length < in.size() && in[from + length] == in[i + length]) ++length;
        // Different bytes can share a bucket, so a candidate may match for fewer than four. On
        // equal lengths the nearer one stays.
        if (length > bestLength) {
          bestLength = length;
          bestDistance = i - from;
        }
        p = before[from];
      }
    }
    if (bestLength >= 4) {
      // Literals before this copy must go out first, or unpack() would rebuild the text out of
      // order.
      endRun();
      // "aaaaaaaa" packs to 01 'a' 83 01 00: one literal, then a copy of 3 + 4 = 7 bytes from
      // distance 1. A copy may thus reach into the bytes it is producing.
      out += static_cast<char>(0x80 | (bestLength - 4));
      out += static_cast<char>(bestDistance & 0xff);
      out += static_cast<char>(bestDistance >> 8);
      // Positions inside the copy are remembered too, so later copies can start there.
      for (std::size_t k = 0; k < bestLength; ++k) remember(i + k);
      i += bestLength;
    } else {
      run += in[i];
      remember(i);
      ++i;
    }
  }
  endRun();
  return out;
}

engine::Result<std::string> unpack(std::string_view in) {
  std::string out;
  std::size_t i = 0;
  auto tooLong = [] {
    return engine::fail("it unpacks to more than " + std::to_string(kMaxShareTextBytes) +
                        " bytes, more than any level");
  };
  while (i < in.size()) {
    const auto head = static_cast<unsigned char>(in[i++]);
    if (head < 0x80) {
      if (head == 0 || i + head > in.size()) return engine::fail("its packed text is cut short");
      // The limit is tested before anything is added, here and for copies, so the output never
      // grows past it.
      if (out.size() + head > kMaxShareTextBytes) return tooLong();
      out.append(in.substr(i, head));
      i += head;
      continue;
    }
    const std::size_t length = (head & 0x7f) + 4;
    if (i + 2 > in.size()) return engine::fail("its packed text is cut short");
    const std::size_t distance =
        static_cast<unsigned char>(in[i]) | static_cast<std::size_t>(static_cast<unsigned char>(in[i + 1])) << 8;
    i += 2;
    // Distance 0 would read the byte not yet written, and a larger one than the output would reach
    // before its start.
    if (distance == 0 || distance > out.size()) return engine::fail("its packed text points before its beginning");
    if (out.size() + length > kMaxShareTextBytes) return tooLong();
    // Byte by byte, because the source may overlap the bytes being added: distance 1 repeats the
    // last one.
    for (std::size_t k = 0; k < length; ++k) out += out[out.size() - distance];
  }
  return out;
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (char b : bytes) c = crcTable()[(c ^ static_cast<unsigned char>(b)) & 0xff] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string encodeShareCode(const levelgen::LevelDescription& level) {
  return shareCodeOfText(levelgen::describeLevel(level).dump());
}

std::string shareCodeOfText(std::string_view text) {
  return "SD" + std::to_string(kShareCodeVersion) + "." + base64(pack(text)) + "." + hex8(crc32(text));
}

engine::Result<std::string> decodeShareCode(std::string_view pasted) {
  // A cheap first limit before the text is copied, with room for line breaks and spaces; the exact
  // limit applies once those are gone.
  if (pasted.size() > kMaxShareCodeChars * 2)
    return engine::fail("the code is " + std::to_string(pasted.size()) + " characters long, far too long for a level");
  std::string code;
  for (char c : pasted)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') code += c;
  if (code.size() > kMaxShareCodeChars)
    return engine::fail("the code is " + std::to_string(code.size()) +
                        " characters long, too long for a level (at most " + std::to_string(kMaxShareCodeChars) + ")");
  if (code.rfind("SD", 0) != 0) return engine::fail("this is not a level code (a level code begins with SD)");
  const std::size_t dash = code.find('.');
  const std::size_t last = code.rfind('.');
  if (dash == std::string::npos || last == dash)
    return engine::fail("the code is damaged: its parts (SD2.text.checksum) are not all there");
  const std::string version = code.substr(2, dash - 2);
  // At most four digits, so stoi() cannot overflow or throw.
  if (version.empty() || version.size() > 4 || version.find_first_not_of("0123456789") != std::string::npos)
    return engine::fail("the code is damaged: \"" + version.substr(0, 8) + "\" is not a version number");
  const int number = std::stoi(version);
  if (number < kOldestShareCodeVersion || number > kShareCodeVersion)
    return engine::fail("the code is of version " + version +
                        ", made by another version of the game; this one reads versions " +
                        std::to_string(kOldestShareCodeVersion) + " to " + std::to_string(kShareCodeVersion));
  const std::string checksum = code.substr(last + 1);
  auto text = unbase64(std::string_view(code).substr(dash + 1, last - dash - 1));
  if (!text) return engine::fail("the code is damaged: " + text.error());
  // Version 1 needs no limit of its own: 256 * 1024 characters of base64 hold at most 196608
  // bytes, below kMaxShareTextBytes.
  if (number >= 2) {
    // Version 1 codes hold the text itself.
    text = unpack(*text);
    if (!text) return engine::fail("the code is damaged: " + text.error());
  }
  // Checked on the final text, so damage that still decodes and unpacks is caught here.
  if (checksum.size() != 8 || hex8(crc32(*text)) != checksum)
    return engine::fail("the code is damaged: its checksum does not match (a character was changed or lost)");
  return text;
}

}  // namespace editor
