/*
 * Expands one 64-bit seed into four words of state and draws integers and floats from them. Both
 * range functions go through next(), so the order of calls decides what each one gets.
 */
#include "platform/core/random.hpp"

namespace engine {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t v, int k) {
  return (v << k) | (v >> (64 - k));
}
}  // namespace

void Random::reseed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  // Four different inputs are mixed, so the words can't all be zero, even for seed 0; an all-zero
  // state would make next() return 0 for ever.
  for (auto& s : state_) s = splitmix(x);
}

// xoshiro256**: small, fast and identical on every platform.
std::uint64_t Random::next() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

int Random::range(int minInclusive, int maxExclusive) {
  // An empty range leaves the sequence untouched.
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
  // With a span of 6, UINT64_MAX % 6 is 3, so the top four values are drawn again.
  std::uint64_t v;
  do v = next();
  while (v >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(v % span));
}

float Random::rangeFloat(float minInclusive, float maxInclusive) {
  // 53 bits fit a double exactly, so unit stays below 1; rounding to float can still reach
  // maxInclusive.
  const double unit = static_cast<double>(next() >> 11) / static_cast<double>(1ull << 53);
  return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

}  // namespace engine
