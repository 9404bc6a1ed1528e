#pragma once
// The generator's own random numbers (splitmix64): the same seed gives the same level on every
// machine and compiler, which the standard library's distributions do not promise.
#include <cstdint>

namespace levelgen {

class LevelRandom {
 public:
  explicit LevelRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double least, double most) { return least + (most - least) * unit(); }
  // A stream of its own for one part of the level, so that editing one part leaves the others alone.
  LevelRandom fork(std::uint64_t salt) const { return LevelRandom(state_ ^ (salt * 0xD1B54A32D192ED03ull)); }

 private:
  std::uint64_t state_;
};

}  // namespace levelgen
