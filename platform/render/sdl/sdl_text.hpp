#pragma once
// Text for the SDL renderer: WenQuanYi Micro Hei through SDL2_ttf. Each laid-out line is rasterised
// once, in white, into a texture kept in a least-recently-used cache keyed by (line, size, bold);
// colour and opacity are applied when the texture is drawn, so a label that changes colour or fades
// is never rasterised again. Line breaking and measurement are cached too.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/renderer.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace engine {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct TextCacheStats {
  std::uint64_t rasterised = 0;  // lines turned into textures
  std::uint64_t hits = 0;        // draws served from a cached texture
  std::uint64_t evicted = 0;
  std::size_t textures = 0;  // textures held now
};

class SdlTextCache {
 public:
  SdlTextCache(SDL_Renderer* renderer, std::string fontPath, std::size_t capacity);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  Vec2 measure(std::string_view utf8, const TextStyle& style, float wrapWidth);
  void draw(std::string_view utf8, const Rect& box, const TextStyle& style);

  const TextCacheStats& stats() const { return stats_; }
  // False when the font could not be opened (text is then measured approximately and not drawn).
  bool fontAvailable();

 private:
  struct Line {
    std::string text;
    int width = 0;
  };
  struct Layout {
    std::vector<Line> lines;
    int lineSkip = 0;
    int width = 0;
  };
  struct Texture {
    std::string key;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };

  _TTF_Font* font(int pixels, bool bold);
  int textWidth(_TTF_Font* font, const std::string& text);
  const Layout& layout(std::string_view utf8, int pixels, bool bold, TextOverflow overflow, float width);
  void wrapParagraph(_TTF_Font* f, std::string_view paragraph, int width, std::vector<Line>& out);
  Line truncated(_TTF_Font* f, std::string_view line, int width);
  const Texture* texture(const std::string& line, int pixels, bool bold, _TTF_Font* f);

  SDL_Renderer* renderer_;
  std::string fontPath_;
  std::size_t capacity_;
  bool ttfReady_ = false;
  bool fontFailed_ = false;
  std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
  std::unordered_map<std::string, Layout> layouts_;
  std::list<Texture> lru_;  // most recently used first
  std::unordered_map<std::string, std::list<Texture>::iterator> textures_;
  TextCacheStats stats_;
};

}  // namespace engine
