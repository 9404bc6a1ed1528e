/*
 * Estimates text size without a font, adding a fixed advance per code point and keeping the widest
 * line.
 */
#include "platform/render/null/null_renderer.hpp"

#include <algorithm>

#include "platform/render/utf8_text.hpp"

namespace engine {

Vec2 NullRenderer::measureText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
  const float em = style.size;
  float widest = 0, line = 0;
  int lines = utf8.empty() ? 0 : 1;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = text::nextCodePoint(utf8, pos);
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    const float advance = text::isWide(c) ? em : em * 0.5f;
    // Requiring line > 0 stops an overwide character from leaving an empty line before it. At size
    // 20 and width 45, five narrow letters of 10 split into four and one.
    if (wrapWidth > 0 && style.overflow == TextOverflow::Wrap && line > 0 && line + advance > wrapWidth) {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
    }
    line += advance;
  }
  widest = std::max(widest, line);
  if (wrapWidth > 0 && style.overflow == TextOverflow::Truncate) widest = std::min(widest, wrapWidth);
  return {widest, lines * em * 1.25f};
}

}  // namespace engine
