#pragma once
// UTF-8 well-formedness, as the host line protocol requires of every line it accepts.
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// The offset of the first byte that breaks UTF-8 (overlong forms, surrogates and code points past
// U+10FFFF included), or nothing when the whole text is well formed.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);

}  // namespace engine
