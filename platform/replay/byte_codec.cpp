/*
 * Turns numbers and texts into bytes and back. The writer appends to one growing buffer; the
 * reader moves one offset over memory it does not own, which must outlive it, and hands every
 * failure up as an error with that offset in it. Nothing in the bytes marks a value's type, so
 * reads must follow the order of the writes.
 */
#include "platform/replay/byte_codec.hpp"

#include <array>
#include <bit>
#include <cstring>

namespace engine::replay {

void ByteWriter::varint(std::uint64_t v) {
  // Seven bits per byte, lowest first, with the high bit meaning more follow: 300 becomes AC 02.
  while (v >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(v));
}

void ByteWriter::f32(float v) {
  u32le(std::bit_cast<std::uint32_t>(v));
}

void ByteWriter::f64(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  u32le(static_cast<std::uint32_t>(bits));
  u32le(static_cast<std::uint32_t>(bits >> 32));
}

void ByteWriter::u32le(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::text(std::string_view s) {
  varint(s.size());
  raw(s);
}

Error ByteReader::truncated(const char* what) const {
  return fail(std::string("the file ends inside ") + what + " (at byte " + std::to_string(pos_) + ")");
}

Result<std::uint8_t> ByteReader::u8(const char* what) {
  if (pos_ >= size_) return truncated(what);
  return data_[pos_++];
}

Result<std::uint64_t> ByteReader::varint(const char* what) {
  std::uint64_t v = 0;
  // Shifts run from 0 to 63, so a tenth byte that still asks for more ends in the error below.
  for (int shift = 0; shift < 64; shift += 7) {
    if (pos_ >= size_) return truncated(what);
    const std::uint8_t b = data_[pos_++];
    v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return v;
  }
  return fail(std::string("an overlong number in ") + what + " (at byte " + std::to_string(pos_) + ")");
}

Result<std::int64_t> ByteReader::svarint(const char* what) {
  auto u = varint(what);
  if (!u) return fail(u.error());
  // Undoes the zigzag: the low bit becomes a mask of all zeros or all ones, so 4 gives 2 and 3
  // gives -2.
  return static_cast<std::int64_t>((*u >> 1) ^ (~(*u & 1) + 1));
}

Result<std::uint32_t> ByteReader::u32le(const char* what) {
  // pos_ never passes size_, so this subtraction cannot wrap, while pos_ + 4 could.
  if (size_ - pos_ < 4) return truncated(what);
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return v;
}

Result<float> ByteReader::f32(const char* what) {
  auto v = u32le(what);
  if (!v) return fail(v.error());
  return std::bit_cast<float>(*v);
}

Result<double> ByteReader::f64(const char* what) {
  // Checked as a whole, so a failed read leaves the offset at the start of the number.
  if (size_ - pos_ < 8) return truncated(what);
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
  pos_ += 8;
  return std::bit_cast<double>(v);
}

Result<std::size_t> ByteReader::count(const char* what) {
  auto n = varint(what);
  if (!n) return fail(n.error());
  if (*n > size_ - pos_)
    return fail(std::string("an impossible count in ") + what + " (at byte " + std::to_string(pos_) + ")");
  return static_cast<std::size_t>(*n);
}

Result<std::string> ByteReader::text(const char* what) {
  auto n = count(what);
  if (!n) return fail(n.error());
  std::string s(reinterpret_cast<const char*>(data_ + pos_), *n);
  pos_ += *n;
  return s;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Starting from all ones makes leading zero bytes count; the inversion at the end gives 0 for
  // empty input.
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

}  // namespace engine::replay
