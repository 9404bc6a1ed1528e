/*
 * Cuts first and escapes afterwards, so the limit counts source bytes and the result can be longer
 * than it.
 */
#include "platform/core/message_text.hpp"

#include <cstdio>

namespace engine {

std::string clipForMessage(std::string_view text, std::size_t limit) {
  std::size_t keep = text.size();
  if (keep > limit) {
    // With limit 200 and a three-byte character at bytes 199 to 201, text[200] is a continuation
    // byte, so keep drops to 199.
    keep = limit;
    // Back up to the start of a UTF-8 character.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string out;
  out.reserve(keep + 16);
  for (std::size_t i = 0; i < keep; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (keep < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace engine
