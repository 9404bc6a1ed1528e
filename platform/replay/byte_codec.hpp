#pragma once
// The small binary vocabulary of replay files: unsigned and signed (zigzag) varints, 32-bit floats by
// their bits, length-prefixed texts, and the CRC-32 that guards a whole file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.hpp"

namespace engine::replay {

class ByteWriter {
 public:
  void u8(std::uint8_t v) { bytes_.push_back(v); }
  void varint(std::uint64_t v);
  void svarint(std::int64_t v) { varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
  void f32(float v);
  void f64(double v);
  void text(std::string_view s);
  void raw(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
  void u32le(std::uint32_t v);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads what a ByteWriter wrote; every read past the end or out of range is an error naming what was
// being read, never undefined behaviour.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  Result<std::uint8_t> u8(const char* what);
  Result<std::uint64_t> varint(const char* what);
  Result<std::int64_t> svarint(const char* what);
  Result<std::uint32_t> u32le(const char* what);
  Result<float> f32(const char* what);
  Result<double> f64(const char* what);
  Result<std::string> text(const char* what);
  // A count of things that each take at least one byte: larger than what is left is damage.
  Result<std::size_t> count(const char* what);
  std::size_t offset() const { return pos_; }
  bool atEnd() const { return pos_ == size_; }

 private:
  Error truncated(const char* what) const;
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

}  // namespace engine::replay
