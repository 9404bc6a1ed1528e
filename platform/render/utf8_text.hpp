#pragma once
// UTF-8 walking for text layout: code points, their byte spans, and where a line may break.
#include <cstdint>
#include <string_view>

namespace engine::text {

// Decodes the code point at `pos` and advances past it; malformed bytes read as U+FFFD, one byte each.
char32_t nextCodePoint(std::string_view s, std::size_t& pos);

// Chinese, Japanese and Korean characters (and full-width forms): a line may break before and after
// each of them, and they are one em wide.
bool isWide(char32_t c);

}  // namespace engine::text
