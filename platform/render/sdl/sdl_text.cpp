/*
 * Turns UTF-8 text into SDL textures through three caches: open fonts by pixel size and weight,
 * layouts holding the broken lines with their widths, and one texture per line. Measuring and
 * drawing share the layout step, so with a font available they agree on lines and height when
 * given the same style and width. Drawing then fetches or rasterises each line's texture and tints
 * it while copying. A failure to start SDL_ttf or open a font is remembered: from then on nothing
 * is drawn and sizes are estimated.
 */
#include "platform/render/sdl/sdl_text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/render/null/null_renderer.hpp"
#include "platform/render/utf8_text.hpp"

namespace engine {

namespace {

constexpr int kMinFontPixels = 1;
constexpr int kMaxFontPixels = 512;
// Reaching this count empties the whole layout map before the next new entry, which bounds it
// without tracking use.
constexpr std::size_t kMaxLayouts = 1024;
const char* const kEllipsis = "\xe2\x80\xa6";  // …

// A NaN or infinite size gives 0, which the callers take as nothing to draw. Other sizes are
// rounded and clamped: 13.6 gives 14, and 0.2 gives 1.
int fontPixels(float size) {
  if (!std::isfinite(size)) return 0;
  return std::clamp(static_cast<int>(std::lround(size)), kMinFontPixels, kMaxFontPixels);
}

bool isSpace(char32_t c) {
  return c == ' ' || c == '\t';
}

std::string_view trimEnd(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Pieces a line may break between: a run of ordinary characters with its trailing spaces, or one
// wide character (Chinese text breaks between any two characters).
std::vector<std::string_view> breakUnits(std::string_view s) {
  // Units joined in order give back the input, because spaces stay with the word before them: "ab
  // cd" becomes "ab  " and "cd". Spaces right after a wide character form a unit of their own.
  std::vector<std::string_view> units;
  std::size_t start = 0, pos = 0;
  bool inTrailingSpace = false;
  while (pos < s.size()) {
    const std::size_t at = pos;
    const char32_t c = text::nextCodePoint(s, pos);
    if (text::isWide(c)) {
      if (at > start) units.push_back(s.substr(start, at - start));
      units.push_back(s.substr(at, pos - at));
      start = pos;
      inTrailingSpace = false;
    } else if (isSpace(c)) {
      inTrailingSpace = true;
    } else if (inTrailingSpace) {
      units.push_back(s.substr(start, at - start));
      start = at;
      inTrailingSpace = false;
    }
  }
  if (start < s.size()) units.push_back(s.substr(start));
  return units;
}

}  // namespace

// A capacity of 0 is raised to 1, otherwise the eviction loop in texture() would reach for the
// back of an empty list.
SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::string fontPath, std::size_t capacity)
    : renderer_(renderer), fontPath_(std::move(fontPath)), capacity_(std::max<std::size_t>(capacity, 1)) {
  // SDL_ttf counts its initialisations: every cache holds one.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) {
    Log::line(std::string("text cannot be drawn: SDL_ttf failed to start (") + TTF_GetError() + ")");
    fontFailed_ = true;
  }
}

// The SDL renderer must still exist here, since destroying it would already have freed its
// textures. Fonts are closed before the library count is given back.
SdlTextCache::~SdlTextCache() {
  for (auto& t : lru_) SDL_DestroyTexture(t.texture);
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  if (ttfReady_) TTF_Quit();
}

bool SdlTextCache::fontAvailable() {
  return font(24, false) != nullptr;
}

// The cache owns the returned font and keeps it open until destruction. After one failed opening
// this gives null for all sizes, even those already open.
TTF_Font* SdlTextCache::font(int pixels, bool bold) {
  if (fontFailed_ || pixels <= 0) return nullptr;
  const auto key = std::make_pair(pixels, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(fontPath_.c_str(), pixels, 0);
  if (!f) {
    // Said once: every later draw would say the same.
    Log::line("text cannot be drawn: the font " + fontPath_ + " could not be opened (" + TTF_GetError() +
              "); install the fonts-wqy-microhei package");
    fontFailed_ = true;
    return nullptr;
  }
  // The style belongs to the font handle, so regular and bold text of one size each need their
  // own.
  if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  fonts_[key] = f;
  return f;
}

// A string SDL_ttf cannot measure counts as width 0, and so passes the fit tests.
int SdlTextCache::textWidth(TTF_Font* f, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

SdlTextCache::Line SdlTextCache::truncated(TTF_Font* f, std::string_view line, int width) {
  std::string whole(line);
  const int full = textWidth(f, whole);
  if (full <= width) return {whole, full};
  // Code point boundaries, then the longest prefix that fits with the ellipsis.
  std::vector<std::size_t> ends;
  for (std::size_t pos = 0; pos < line.size();) {
    text::nextCodePoint(line, pos);
    ends.push_back(pos);
  }
  // With five code points the search starts at lo 0, hi 5. If two fit, lo becomes 2; if three do
  // not, hi becomes 3, and two are kept. hi may start at the full count because the whole line has
  // already been found too wide.
  std::size_t lo = 0, hi = ends.size();  // number of code points kept: lo fits, hi does not
  while (lo + 1 < hi) {
    const std::size_t mid = (lo + hi) / 2;
    std::string candidate = std::string(trimEnd(line.substr(0, ends[mid - 1]))) + kEllipsis;
    if (textWidth(f, candidate) <= width)
      lo = mid;
    else
      hi = mid;
  }
  // Spaces at the cut are dropped so that the ellipsis touches the last word. When not even one
  // character fits, the ellipsis stands alone, even if it is wider than the box.
  std::string kept = lo == 0 ? std::string(kEllipsis) : std::string(trimEnd(line.substr(0, ends[lo - 1]))) + kEllipsis;
  return {kept, textWidth(f, kept)};
}

// Fills lines greedily, unit by unit. Fit is tested without trailing spaces, so a space hanging
// over the edge does not send its word to the next line.
void SdlTextCache::wrapParagraph(TTF_Font* f, std::string_view paragraph, int width, std::vector<Line>& out) {
  std::string current;
  const auto flush = [&] {
    std::string text(trimEnd(current));
    out.push_back({text, textWidth(f, text)});
    current.clear();
  };
  for (std::string_view unit : breakUnits(paragraph)) {
    std::string candidate = current + std::string(unit);
    if (textWidth(f, std::string(trimEnd(candidate))) <= width) {
      current = std::move(candidate);
      continue;
    }
    if (!current.empty()) flush();
    if (textWidth(f, std::string(trimEnd(unit))) <= width) {
      current = std::string(unit);
      continue;
    }
    // A word wider than the box on its own: split it between characters.
    for (std::size_t pos = 0; pos < unit.size();) {
      const std::size_t at = pos;
      text::nextCodePoint(unit, pos);
      std::string piece(unit.substr(at, pos - at));
      // An empty line accepts any character, so one wider than the box still gets a line and the
      // loop cannot stall. The last piece stays in current, where following units may join it.
      if (!current.empty() && textWidth(f, current + piece) > width) flush();
      current += piece;
    }
  }
  if (!current.empty() || out.empty()) flush();
}

const SdlTextCache::Layout& SdlTextCache::layout(std::string_view utf8, int pixels, bool bold, TextOverflow overflow,
                                                 float width) {
  // 0 stands for no limit. Rounding down keeps lines inside the real box: 99.9 becomes 99.
  const int boxWidth = width > 0 && std::isfinite(width) ? static_cast<int>(std::floor(width)) : 0;
  std::string key(utf8);
  // The zero byte parts the text from the settings. Without it "A" at 12 pixels and "A1" at 2
  // pixels would build the same key.
  key += '\0';
  key += std::to_string(pixels) + (bold ? "b" : "r") + std::to_string(static_cast<int>(overflow)) + ":" +
         std::to_string(boxWidth);
  if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
  // Clearing ends every reference returned earlier, so a caller must finish with one layout before
  // asking for another.
  if (layouts_.size() >= kMaxLayouts) layouts_.clear();

  TTF_Font* f = font(pixels, bold);
  Layout result;
  if (f) {
    result.lineSkip = TTF_FontLineSkip(f);
    std::size_t start = 0;
    // The comparison includes the end, so "a\n" is read as two paragraphs, the second one empty.
    while (start <= utf8.size()) {
      std::size_t end = utf8.find('\n', start);
      if (end == std::string_view::npos) end = utf8.size();
      std::string_view paragraph = utf8.substr(start, end - start);
      if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
      if (boxWidth > 0 && overflow == TextOverflow::Wrap) {
        wrapParagraph(f, paragraph, boxWidth, result.lines);
      } else if (boxWidth > 0 && overflow == TextOverflow::Truncate) {
        result.lines.push_back(truncated(f, paragraph, boxWidth));
      } else {
        std::string line(paragraph);
        result.lines.push_back({line, textWidth(f, line)});
      }
      start = end + 1;
    }
    for (auto& l : result.lines) result.width = std::max(result.width, l.width);
  }
  return layouts_.emplace(std::move(key), std::move(result)).first->second;
}

Vec2 SdlTextCache::measure(std::string_view utf8, const TextStyle& style, float wrapWidth) {
  const int pixels = fontPixels(style.size);
  if (utf8.empty() || pixels == 0) return {0, 0};
  if (!font(pixels, style.bold)) {
    // No font: the same estimate as the headless renderer, so layouts still get sizes.
    NullRenderer estimate;
    return estimate.measureText(utf8, style, wrapWidth);
  }
  const Layout& l = layout(utf8, pixels, style.bold, style.overflow, wrapWidth);
  return {static_cast<float>(l.width), static_cast<float>(l.lineSkip * static_cast<int>(l.lines.size()))};
}

// Lines are shared between labels and box widths, as neither is in the key. The pointer holds
// until a later call evicts the entry; null means SDL failed and the caller skips the line.
const SdlTextCache::Texture* SdlTextCache::texture(const std::string& line, int pixels, bool bold, TTF_Font* f) {
  std::string key = line;
  key += '\0';
  key += std::to_string(pixels) + (bold ? "b" : "r");
  if (auto it = textures_.find(key); it != textures_.end()) {
    // Splicing moves the list node itself, so the iterator kept in textures_ stays valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    ++stats_.hits;
    return &*it->second;
  }
  SDL_Surface* surface = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  const int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  ++stats_.rasterised;
  // Room is made before inserting, so the count stays within capacity_. The map entry goes first
  // because its key is read from the list node.
  while (lru_.size() >= capacity_) {
    SDL_DestroyTexture(lru_.back().texture);
    textures_.erase(lru_.back().key);
    lru_.pop_back();
    ++stats_.evicted;
  }
  lru_.push_front({key, tex, w, h});
  textures_[key] = lru_.begin();
  stats_.textures = lru_.size();
  return &lru_.front();
}

void SdlTextCache::draw(std::string_view utf8, const Rect& box, const TextStyle& style) {
  const int pixels = fontPixels(style.size);
  if (utf8.empty() || pixels == 0 || style.color.a <= 0) return;
  TTF_Font* f = font(pixels, style.bold);
  if (!f) return;
  const Layout& l = layout(utf8, pixels, style.bold, style.overflow, box.w);
  const float blockHeight = static_cast<float>(l.lineSkip * static_cast<int>(l.lines.size()));
  float y = box.y;
  // A block taller than its box spills out evenly: 60 high in a box of 40 starts 10 above the top.
  if (style.valign == VAlign::Middle)
    y = box.y + (box.h - blockHeight) / 2;
  else if (style.valign == VAlign::Bottom)
    y = box.y + box.h - blockHeight;

  const auto byte = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); };
  for (const Line& line : l.lines) {
    // SDL_ttf refuses empty text, so blank lines get no texture but still move y down.
    if (!line.text.empty()) {
      if (const Texture* t = texture(line.text, pixels, style.bold, f)) {
        float x = box.x;
        if (style.halign == HAlign::Center)
          x = box.x + (box.w - static_cast<float>(t->w)) / 2;
        else if (style.halign == HAlign::Right)
          x = box.x + box.w - static_cast<float>(t->w);
        // Whole pixels keep the glyphs crisp.
        const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t->w, t->h};
        // Colour and alpha are state of the shared texture, so they are set before each copy;
        // otherwise the previous label's tint would show.
        SDL_SetTextureColorMod(t->texture, byte(style.color.r), byte(style.color.g), byte(style.color.b));
        SDL_SetTextureAlphaMod(t->texture, byte(style.color.a));
        SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
      }
    }
    y += static_cast<float>(l.lineSkip);
  }
}

}  // namespace engine
