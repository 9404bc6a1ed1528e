#pragma once
// The SDL2 drawing backend. With graphics acceleration, shapes go through SDL_RenderGeometry in
// batches of flat-coloured triangles. On the CPU the frame is an ARGB surface: shapes are filled
// row by row straight into it (software_raster.hpp) and SDL's software renderer draws the text onto
// the same surface. Text comes from a texture cache (sdl_text.hpp).
//
// Targets: a window (hardware accelerated when available; otherwise the CPU surface, copied to the
// window when presented) or an offscreen surface, which needs no display and no video driver.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl/sdl_text.hpp"
#include "platform/render/sdl/software_raster.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Vertex;

namespace engine {

class SdlRenderer : public Renderer {
 public:
  struct Options {
    std::string fontPath = kDefaultFontPath;
    std::size_t textCacheEntries = 512;  // line textures kept
    bool vsync = true;                   // window targets only
    bool forceSoftware = false;          // window targets only
  };

  static Result<std::unique_ptr<SdlRenderer>> forWindow(SDL_Window* window, const Options& options);
  static Result<std::unique_ptr<SdlRenderer>> forWindow(SDL_Window* window) { return forWindow(window, Options{}); }
  static Result<std::unique_ptr<SdlRenderer>> offscreen(int width, int height, const Options& options);
  static Result<std::unique_ptr<SdlRenderer>> offscreen(int width, int height) {
    return offscreen(width, height, Options{});
  }
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // True when the frame is drawn by the CPU (offscreen, or a window without graphics acceleration).
  bool software() const { return software_; }
  // A window target shows the last finished frame; calling it again before the next frame, or on an
  // offscreen target, does nothing. On the CPU the finished frame stays readable by capture().
  void present();
  // The window is being destroyed first: the device is let go and later drawing lands on a 1x1
  // scratch image, so a renderer that outlives its window stays harmless.
  void releaseWindow();
  // The renderer drawing into a window, if any (the window finds its renderer to present with).
  static SdlRenderer* ofWindow(SDL_Window* window);
  TextCacheStats textStats() const { return text_ ? text_->stats() : TextCacheStats{}; }
  bool fontAvailable() { return text_ && text_->fontAvailable(); }
  SDL_Renderer* sdlRenderer() const { return renderer_; }

  Vec2 outputSize() const override;
  void beginFrame(Color clear) override;
  void endFrame() override;
  void fillRect(const Rect& r, Color c) override;
  void fillRoundedRect(const Rect& r, float radius, Color c) override;
  void fillVerticalGradient(const Rect& r, Color top, Color bottom) override;
  void fillCircle(Vec2 center, float radius, Color c) override;
  void fillPolygon(std::span<const Vec2> points, Color c, bool simple = false) override;
  void fillTriangles(std::span<const Vec2> points, Color c) override;
  void drawPolyline(std::span<const Vec2> points, float thickness, Color c, bool closed = false) override;
  void drawText(std::string_view utf8, const Rect& box, const TextStyle& style) override;
  Vec2 measureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0) override;
  void setClip(std::optional<Rect> clip) override;
  std::optional<Image> capture() override;

 private:
  // One horizontal chord of a shape that is convex along every row (circles, rounded rectangles).
  struct Span {
    float y, left, right;
  };
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, SDL_Window* window, const Options& options);
  void attach(SDL_Renderer* renderer, SDL_Surface* target, SDL_Window* window);
  void detach();

  void flush();
  void syncSdl();  // lets SDL finish its queued drawing before pixels are written directly
  // The frame's clear waits for the first drawing: a sky that covers everything makes it needless.
  void applyPendingClear();
  bool coversEverything(const Rect& r) const;
  void resizeSoftwareWindow();
  bool beginShape(Color c);  // false when nothing would show
  // Whether a triangle can show: finite, not degenerate, within the clip.
  bool shows(Vec2 a, Vec2 b, Vec2 c) const;
  void triangle(Vec2 a, Vec2 b, Vec2 c);
  // Two triangles of the current shape's colour, as triangle() twice (the CPU draws them in one pass).
  void trianglePair(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2 e, Vec2 f);
  void fillSpans(const std::vector<Span>& spans);
  void fillDisc(Vec2 center, float radius);
  const std::vector<std::uint32_t>& simplePolygonIndices(std::span<const Vec2> points);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* target_ = nullptr;  // offscreen pixels (owned), or null for a window
  SDL_Window* window_ = nullptr;
  bool software_ = false;
  bool framePending_ = false;  // finished, not yet presented (window)
  std::unique_ptr<SdlTextCache> text_;
  Options options_;

  std::unique_ptr<SoftwareRaster> raster_;  // CPU targets
  bool sdlPending_ = false;
  RasterColor rasterColor_{};
  std::optional<RasterColor> pendingClear_;

  std::vector<SDL_Vertex> batch_;
  bool batchBlended_ = false;
  std::uint32_t batchColor_ = 0;  // packed RGBA of the shape being built
  Rect cull_;                     // triangles wholly outside are dropped
  std::vector<Span> spans_;
  // A half circle's cosines and sines by its number of levels (discs are drawn every frame by the
  // hundred: blood, coins, wheels), computed once as fillDisc would compute them.
  std::vector<std::vector<Vec2>> halfCircles_;
  std::vector<Vec2> scratch_;

  // Recent simple-polygon triangulations, keyed by the shape (points relative to the first, quantised),
  // so a terrain outline that only moves with the camera is triangulated once.
  struct Triangulation {
    std::vector<std::int32_t> shape;
    std::vector<std::uint32_t> indices;
  };
  std::vector<Triangulation> triangulations_;
};

}  // namespace engine
