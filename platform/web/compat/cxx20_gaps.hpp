// Included first in every file of the browser build: the C++20 pieces the toolchain's C++ library
// (libc++ 13) does not have yet, written as the standard declares them.
#pragma once
#ifdef __cplusplus
#include <bit>
#include <type_traits>

namespace std {
#ifndef __cpp_lib_bit_cast
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif
}  // namespace std
#endif
