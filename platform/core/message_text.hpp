#pragma once
// Outside text (a content value, a host line, a script line) quoted in an error or a log line: at
// most a few hundred bytes of it, with control characters escaped so that a CR or an ESC in the text
// cannot rewrite the terminal or forge a log line.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kQuotedTextLimit = 200;

// The text with control characters written as \n, \r, \t or \xNN, cut after `limit` bytes with
// "... (N bytes)" saying how long it was. A cut never splits a UTF-8 character.
std::string clipForMessage(std::string_view text, std::size_t limit = kQuotedTextLimit);

}  // namespace engine
