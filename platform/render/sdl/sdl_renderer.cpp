/*
 * Draws shapes along one of two paths. With a surface of its own (target_), SoftwareRaster writes
 * pixels straight into it; otherwise triangles gather in batch_ and go to SDL in one call. Text
 * goes through SDL on both paths, so drawing order depends on flush, syncSdl and applyPendingClear
 * being called before a switch from one way of drawing to the other. Shape methods call beginShape
 * for the colour, then pass triangles on, which are dropped when outside cull_. A frame runs from
 * beginFrame to endFrame, and a window shows it at present or at the next beginFrame.
 */
#include "platform/render/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/render/null/null_renderer.hpp"
#include "platform/render/triangulate.hpp"

namespace engine {

namespace {

// At 4 bytes a pixel, the largest square image takes 16384 * 16384 * 4 bytes, which is 1 GiB.
constexpr int kMaxOffscreenSide = 16384;
constexpr const char* kWindowDataKey = "stickdrive.renderer";
constexpr std::size_t kTriangulationsKept = 8;
// Polylines thinner than this get no round joins: the gaps are below a pixel.
constexpr float kRoundJoinThickness = 3.0f;

Uint8 toByte(float v) {
  // NaN and infinity become 0 before the conversion, since lround has no usable result for them.
  // 0.5 gives 127.5, which rounds to 128.
  return static_cast<Uint8>(std::lround(clamp01(std::isfinite(v) ? v : 0) * 255));
}

SDL_Color toSdl(Color c) {
  return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

bool finite(Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Rows of a disc or corner arc: enough that the outline strays under a quarter pixel from the true
// curve, whatever the size.
int arcLevels(float radius, float sweep) {
  if (radius <= 0.5f) return 2;
  // A chord over angle s strays radius * (1 - cos(s / 2)) from its arc; this solves that for a
  // quarter pixel. Radius 50 gives a step of about 0.2, so a half circle (3.14 / 0.2 = 15.7) takes
  // 16 levels.
  const float step = 2 * std::acos(std::max(0.0f, 1 - 0.25f / radius));
  return std::clamp(static_cast<int>(std::ceil(sweep / std::max(step, 1e-3f))), 2, 128);
}

SDL_Vertex vertex(Vec2 p, SDL_Color c) {
  return SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0, 0}};
}

RasterColor toRaster(SDL_Color c) {
  return {c.r, c.g, c.b, c.a};
}

// A CPU frame: an ARGB surface with SDL's software renderer over it (for text). Empty string: made.
std::string makeSoftwareTarget(int width, int height, SDL_Surface*& surface, SDL_Renderer*& renderer) {
  surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface)
    return std::string("cannot allocate a ") + std::to_string(width) + "x" + std::to_string(height) +
           " image: " + SDL_GetError();
  renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    std::string error = std::string("cannot create the software renderer: ") + SDL_GetError();
    // On failure the caller receives two null pointers and has nothing to free.
    SDL_FreeSurface(surface);
    surface = nullptr;
    return error;
  }
  return {};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, SDL_Window* window, const Options& options)
    : options_(options) {
  batch_.reserve(4096);
  attach(renderer, target, window);
}

SdlRenderer::~SdlRenderer() {
  detach();
}

// Takes ownership of the renderer and the surface but not of the window. Whatever was attached
// before must already be released by detach, as the members are simply overwritten.
void SdlRenderer::attach(SDL_Renderer* renderer, SDL_Surface* target, SDL_Window* window) {
  renderer_ = renderer;
  target_ = target;
  window_ = window;
  SDL_RendererInfo info{};
  // True for a surface of our own, and also when SDL itself reports its software renderer behind
  // the window.
  software_ = target_ || (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0);
  if (window_) SDL_SetWindowData(window_, kWindowDataKey, this);
  raster_.reset();
  if (target_) {
    raster_ = std::make_unique<SoftwareRaster>();
    raster_->setTarget(target_);
  }
  sdlPending_ = false;
  pendingClear_.reset();
  text_ = std::make_unique<SdlTextCache>(renderer_, options_.fontPath, options_.textCacheEntries);
  const Vec2 size = outputSize();
  cull_ = {0, 0, size.x, size.y};
  framePending_ = false;
}

void SdlRenderer::detach() {
  text_.reset();  // its textures belong to the renderer
  // Cleared only if the window still points here, so that another renderer attached to it since
  // then stays registered.
  if (window_ && SDL_GetWindowData(window_, kWindowDataKey) == this)
    SDL_SetWindowData(window_, kWindowDataKey, nullptr);
  // The renderer goes before the surface, because a software renderer draws onto that surface.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
  renderer_ = nullptr;
  target_ = nullptr;
  window_ = nullptr;
  batch_.clear();
}

SdlRenderer* SdlRenderer::ofWindow(SDL_Window* window) {
  return window ? static_cast<SdlRenderer*>(SDL_GetWindowData(window, kWindowDataKey)) : nullptr;
}

// Swaps the window for a 1x1 surface in memory, so the object can outlive the window and still has
// a renderer and a text cache to work with.
void SdlRenderer::releaseWindow() {
  if (!window_) return;
  detach();
  SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = scratch ? SDL_CreateSoftwareRenderer(scratch) : nullptr;
  if (!r) {
    // Out of memory at shutdown: every call does nothing from now on.
    if (scratch) SDL_FreeSurface(scratch);
    return;
  }
  attach(r, scratch, nullptr);
}

Result<std::unique_ptr<SdlRenderer>> SdlRenderer::forWindow(SDL_Window* window, const Options& options) {
  if (!window) return fail("cannot create a renderer: there is no window");
  if (!options.forceSoftware) {
    // A failed attempt at acceleration is not an error: control falls through to the CPU path
    // below.
    if (SDL_Renderer* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0)))
      return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, window, options));
  }
  // No acceleration: draw on the CPU and copy each frame to the window.
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  SDL_Surface* surface = nullptr;
  SDL_Renderer* r = nullptr;
  // A window may report a size of 0, for which no usable surface can be made, so each side is at
  // least 1 pixel.
  if (std::string error = makeSoftwareTarget(std::max(w, 1), std::max(h, 1), surface, r); !error.empty())
    return fail("cannot create a renderer for the window: " + error);
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface, window, options));
}

Result<std::unique_ptr<SdlRenderer>> SdlRenderer::offscreen(int width, int height, const Options& options) {
  if (width <= 0 || height <= 0 || width > kMaxOffscreenSide || height > kMaxOffscreenSide)
    return fail("an offscreen image must be 1 to " + std::to_string(kMaxOffscreenSide) + " pixels on each side, not " +
                std::to_string(width) + "x" + std::to_string(height));
  SDL_Surface* surface = nullptr;
  SDL_Renderer* r = nullptr;
  if (std::string error = makeSoftwareTarget(width, height, surface, r); !error.empty()) return fail(error);
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface, nullptr, options));
}

void SdlRenderer::resizeSoftwareWindow() {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  if (w <= 0 || h <= 0 || (w == target_->w && h == target_->h)) return;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* r = nullptr;
  // The new surface is made before the old one is given up, so a failure here leaves a working
  // renderer.
  if (!makeSoftwareTarget(w, h, surface, r).empty()) return;  // keep drawing at the old size
  // Kept in a local because detach sets window_ to null.
  SDL_Window* window = window_;
  detach();
  attach(r, surface, window);
}

// Needed before the rasteriser writes to the surface or anyone reads it. SDL queues its commands,
// so text drawn earlier would otherwise land on top of shapes drawn after it.
void SdlRenderer::syncSdl() {
  applyPendingClear();
  if (!sdlPending_) return;
  SDL_RenderFlush(renderer_);
  sdlPending_ = false;
}

// beginFrame only notes the clear colour on the CPU path; the fill happens here, at the first
// drawing that does not cover the whole surface with opaque colour. A frame that starts with a
// full opaque sky thus avoids writing all its pixels twice.
void SdlRenderer::applyPendingClear() {
  if (!pendingClear_ || !raster_) return;
  const RasterColor c = *pendingClear_;
  pendingClear_.reset();
  raster_->fill(c);
}

bool SdlRenderer::coversEverything(const Rect& r) const {
  const Vec2 size = outputSize();
  // The clip must be the whole surface too: under a smaller one, pixels outside it would still
  // need the clear.
  return cull_ == Rect{0, 0, size.x, size.y} && r.x <= 0 && r.y <= 0 && r.x + r.w >= size.x && r.y + r.h >= size.y;
}

Vec2 SdlRenderer::outputSize() const {
  if (!renderer_) return {0, 0};
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {0, 0};
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::present() {
  if (!window_ || !framePending_) return;
  // Reset first, so a second call for the same frame shows nothing again.
  framePending_ = false;
  if (!target_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  syncSdl();
  if (SDL_Surface* screen = SDL_GetWindowSurface(window_)) {
    SDL_BlitSurface(target_, nullptr, screen, nullptr);
    SDL_UpdateWindowSurface(window_);
  }
}

void SdlRenderer::beginFrame(Color clear) {
  if (!renderer_) return;
  // A finished frame nobody showed is shown now rather than lost.
  present();
  // Comes after present, because a resize frees the surface holding the previous frame and resets
  // framePending_.
  if (window_ && target_) resizeSoftwareWindow();
  // Emptied before setClip, whose flush would otherwise draw leftover shapes into the new frame.
  batch_.clear();
  setClip(std::nullopt);
  const SDL_Color c = toSdl(clear);
  if (raster_) {
    pendingClear_ = toRaster(c);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
  if (!renderer_) return;
  flush();
  syncSdl();
  SDL_RenderFlush(renderer_);
  if (window_) framePending_ = true;
}

// Sends the gathered triangles in one call, with no index list: each three vertices in a row form
// a triangle. Call it before changing the clip or drawing through SDL directly, or the batched
// shapes would come out under the wrong clip or above later drawing.
void SdlRenderer::flush() {
  if (!renderer_) batch_.clear();
  if (batch_.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, batchBlended_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, nullptr, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
  batch_.clear();
}

bool SdlRenderer::beginShape(Color c) {
  const SDL_Color sc = toSdl(c);
  if (sc.a == 0) return false;
  const bool blended = sc.a < 255;
  // One SDL call has one blend mode, so opaque and translucent shapes cannot share a batch.
  // Different colours can, since each vertex carries its own.
  if (!batch_.empty() && blended != batchBlended_) flush();
  batchBlended_ = blended;
  // Packed as RGBA from the top byte down: opaque red is 0xFF0000FF. triangle unpacks it in the
  // same order.
  batchColor_ = (Uint32(sc.r) << 24) | (Uint32(sc.g) << 16) | (Uint32(sc.b) << 8) | sc.a;
  rasterColor_ = toRaster(sc);
  return true;
}

bool SdlRenderer::shows(Vec2 a, Vec2 b, Vec2 c) const {
  // Must come first: NaN makes the comparisons below false and would let the triangle through.
  if (!finite(a) || !finite(b) || !finite(c)) return false;
  const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
  const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  if (maxX < cull_.x || maxY < cull_.y || minX > cull_.x + cull_.w || minY > cull_.y + cull_.h) return false;
  // The cross product is twice the signed area, so triangles collapsed to a line or a point are
  // dropped.
  return cross(b - a, c - a) != 0;
}

void SdlRenderer::trianglePair(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2 e, Vec2 f) {
  if (!raster_) {
    triangle(a, b, c);
    triangle(d, e, f);
    return;
  }
  const Vec2 first[3] = {a, b, c}, second[3] = {d, e, f};
  const bool showsFirst = shows(a, b, c), showsSecond = shows(d, e, f);
  // Returning before syncSdl keeps a pending clear or queued text deferred when neither triangle
  // is visible.
  if (!showsFirst && !showsSecond) return;
  syncSdl();
  raster_->fillTrianglePair(showsFirst ? first : nullptr, showsSecond ? second : nullptr, rasterColor_);
}

void SdlRenderer::triangle(Vec2 a, Vec2 b, Vec2 c) {
  if (!shows(a, b, c)) return;
  if (raster_) {
    syncSdl();
    raster_->fillTriangle(a, b, c, rasterColor_);
    return;
  }
  const SDL_Color col{Uint8(batchColor_ >> 24), Uint8(batchColor_ >> 16), Uint8(batchColor_ >> 8), Uint8(batchColor_)};
  batch_.push_back(vertex(a, col));
  batch_.push_back(vertex(b, col));
  batch_.push_back(vertex(c, col));
}

void SdlRenderer::fillRect(const Rect& r, Color c) {
  if (!renderer_) return;
  // Written as !(w > 0) rather than w <= 0 so that NaN is rejected as well.
  if (!(r.w > 0) || !(r.h > 0) || !finite({r.x, r.y}) || !finite({r.w, r.h})) return;
  const SDL_Color sc = toSdl(c);
  if (sc.a == 0) return;
  if (raster_) {
    // Must precede syncSdl, which would carry out the clear that this rectangle hides completely.
    if (sc.a == 255 && coversEverything(r)) pendingClear_.reset();
    syncSdl();
    raster_->fillRect(r.x, r.y, r.w, r.h, toRaster(sc));
    return;
  }
  // Earlier shapes may still wait in the batch and have to end up beneath this rectangle.
  flush();
  SDL_SetRenderDrawBlendMode(renderer_, sc.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, sc.r, sc.g, sc.b, sc.a);
  const SDL_FRect fr{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(renderer_, &fr);
}

void SdlRenderer::fillVerticalGradient(const Rect& r, Color top, Color bottom) {
  if (!renderer_) return;
  if (!(r.w > 0) || !(r.h > 0) || !finite({r.x, r.y}) || !finite({r.w, r.h})) return;
  flush();
  if (raster_) {
    if (toSdl(top).a == 255 && toSdl(bottom).a == 255 && coversEverything(r)) pendingClear_.reset();
    // On the CPU, bands of rows with one colour each are plain memory fills.
    const int y0 = static_cast<int>(std::floor(std::max(r.y, cull_.y)));
    const int y1 = static_cast<int>(std::ceil(std::min(r.y + r.h, cull_.y + cull_.h)));
    int bandStart = y0;
    SDL_Color bandColor{};
    const auto drawBand = [&](int from, int to) {
      if (to <= from || bandColor.a == 0) return;
      raster_->fillRect(r.x, static_cast<float>(from), r.w, static_cast<float>(to - from), toRaster(bandColor));
    };
    syncSdl();
    for (int y = y0; y < y1; ++y) {
      // The colour is taken at the row's centre: with a height of 720 from y = 0, row 0 gets t =
      // 0.5 / 720 and row 719 gets 719.5 / 720.
      const float t = clamp01((static_cast<float>(y) + 0.5f - r.y) / r.h);
      const SDL_Color c = toSdl(lerp(top, bottom, t));
      if (y == y0) bandColor = c;
      // Compared as bytes, not floats, so neighbouring rows that round to the same colour join one
      // band. The last band has no change after it and is drawn after the loop.
      if (c.r != bandColor.r || c.g != bandColor.g || c.b != bandColor.b || c.a != bandColor.a) {
        drawBand(bandStart, y);
        bandStart = y;
        bandColor = c;
      }
    }
    drawBand(bandStart, y1);
    return;
  }
  const SDL_Color t = toSdl(top), b = toSdl(bottom);
  if (t.a == 0 && b.a == 0) return;
  const SDL_Vertex v[6] = {vertex({r.x, r.y}, t), vertex({r.x + r.w, r.y}, t),       vertex({r.x + r.w, r.y + r.h}, b),
                           vertex({r.x, r.y}, t), vertex({r.x + r.w, r.y + r.h}, b), vertex({r.x, r.y + r.h}, b)};
  SDL_SetRenderDrawBlendMode(renderer_, t.a < 255 || b.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, nullptr, v, 6, nullptr, 0);
}

void SdlRenderer::fillSpans(const std::vector<Span>& spans) {
  for (std::size_t i = 1; i < spans.size(); ++i) {
    const Span& a = spans[i - 1];
    const Span& b = spans[i];
    // Spans must run downwards; a pair without height is skipped. This happens in a rounded
    // rectangle of height 20 and radius 10, where the upper corners end at the row on which the
    // lower ones begin.
    if (!(b.y > a.y)) continue;
    trianglePair({a.left, a.y}, {a.right, a.y}, {b.right, b.y}, {a.left, a.y}, {b.right, b.y}, {b.left, b.y});
  }
}

void SdlRenderer::fillDisc(Vec2 center, float radius) {
  // Horizontal bands rather than a fan: each triangle's bounds hug its area, which is what the
  // software rasteriser's cost follows.
  const int levels = arcLevels(radius, kPi);
  if (halfCircles_.size() <= static_cast<std::size_t>(levels))
    halfCircles_.resize(static_cast<std::size_t>(levels) + 1);
  // Unit outlines are cached by level count, which arcLevels caps at 128. The reference is taken
  // after the resize, which could move the elements.
  std::vector<Vec2>& unit = halfCircles_[static_cast<std::size_t>(levels)];
  if (unit.empty())
    for (int k = 0; k <= levels; ++k) {
      const float phi = kPi * static_cast<float>(k) / static_cast<float>(levels);
      unit.push_back({std::cos(phi), std::sin(phi)});
    }
  spans_.clear();
  for (const Vec2& cs : unit) {
    const float half = radius * cs.y;
    // The angle runs from the top (0) to the bottom (pi), so the cosine gives the height and the
    // sine the half width. For radius 10, the middle angle yields the row at the centre, 10 to
    // either side.
    spans_.push_back({center.y - radius * cs.x, center.x - half, center.x + half});
  }
  fillSpans(spans_);
}

void SdlRenderer::fillCircle(Vec2 center, float radius, Color c) {
  if (!(radius > 0) || !finite(center) || !beginShape(c)) return;
  if (center.x + radius < cull_.x || center.x - radius > cull_.x + cull_.w || center.y + radius < cull_.y ||
      center.y - radius > cull_.y + cull_.h)
    return;
  fillDisc(center, radius);
}

void SdlRenderer::fillRoundedRect(const Rect& r, float radius, Color c) {
  if (!(r.w > 0) || !(r.h > 0)) return;
  // The radius is at most half the shorter side, so corners cannot overlap: a 100x20 box with
  // radius 50 gets 10 and has half circles for ends.
  radius = std::clamp(std::isfinite(radius) ? radius : 0.0f, 0.0f, std::min(r.w, r.h) / 2);
  if (radius < 0.5f) {
    fillRect(r, c);
    return;
  }
  if (!beginShape(c)) return;
  const int levels = arcLevels(radius, kPi / 2);
  spans_.clear();
  const auto level = [&](float y, float t) {
    // At t = 0 the span is on the outer edge and inset by the full radius; at t = pi / 2 it is one
    // radius further in and has full width.
    const float inset = radius * (1 - std::sin(t));
    spans_.push_back({y, r.x + inset, r.x + r.w - inset});
  };
  for (int k = 0; k <= levels; ++k) {
    const float t = kPi / 2 * static_cast<float>(k) / static_cast<float>(levels);
    level(r.y + radius * (1 - std::cos(t)), t);
  }
  // Counts backwards so that y keeps growing, as fillSpans requires.
  for (int k = levels; k >= 0; --k) {
    const float t = kPi / 2 * static_cast<float>(k) / static_cast<float>(levels);
    level(r.y + r.h - radius * (1 - std::cos(t)), t);
  }
  fillSpans(spans_);
}

// Returns triangle corners as positions in points, which is why a result also fits the same
// outline moved elsewhere. The reference points into the cache and holds only until the next call.
const std::vector<std::uint32_t>& SdlRenderer::simplePolygonIndices(std::span<const Vec2> points) {
  // The key is the outline relative to its first point, in quarter pixels: a terrain that only pans
  // with the camera keeps its key and is not triangulated again.
  std::vector<std::int32_t> shape;
  shape.reserve(points.size() * 2 + 1);
  shape.push_back(static_cast<std::int32_t>(points.size()));
  const auto quantise = [](float v) {
    const float q = std::round(v * 4);
    if (!std::isfinite(q)) return std::int32_t{0};
    // Clamped to stay inside the 32-bit range, because converting a larger float to an integer is
    // undefined. Offsets 1.2 and 1.3 both become 5 and share a key.
    return static_cast<std::int32_t>(std::clamp(q, -2.0e9f, 2.0e9f));
  };
  for (const Vec2& p : points) {
    shape.push_back(quantise(p.x - points[0].x));
    shape.push_back(quantise(p.y - points[0].y));
  }
  for (std::size_t i = 0; i < triangulations_.size(); ++i)
    if (triangulations_[i].shape == shape) {
      // A hit moves to the front and new entries are inserted there, so the entry dropped from the
      // back is not the one used last.
      if (i != 0) std::swap(triangulations_[i], triangulations_[0]);
      return triangulations_[0].indices;
    }
  if (triangulations_.size() >= kTriangulationsKept) triangulations_.pop_back();
  triangulations_.insert(triangulations_.begin(), Triangulation{std::move(shape), triangulatePolygon(points)});
  return triangulations_[0].indices;
}

void SdlRenderer::fillPolygon(std::span<const Vec2> points, Color c, bool simple) {
  if (points.size() < 3 || !beginShape(c)) return;
  if (!simple) {
    // A fan from the first point, which is right only for convex outlines: five points give
    // (0,1,2), (0,2,3) and (0,3,4).
    for (std::size_t i = 2; i < points.size(); ++i) triangle(points[0], points[i - 1], points[i]);
    return;
  }
  const auto& indices = simplePolygonIndices(points);
  std::size_t i = 0;
  // Takes six indices at a time and leaves at most one triangle to the loop after it: nine indices
  // make one pair and one single.
  for (; i + 5 < indices.size(); i += 6)
    trianglePair(points[indices[i]], points[indices[i + 1]], points[indices[i + 2]], points[indices[i + 3]],
                 points[indices[i + 4]], points[indices[i + 5]]);
  for (; i + 2 < indices.size(); i += 3) triangle(points[indices[i]], points[indices[i + 1]], points[indices[i + 2]]);
}

void SdlRenderer::fillTriangles(std::span<const Vec2> points, Color c) {
  if (points.size() < 3 || !beginShape(c)) return;
  // Two at a time: a strip's quads (a terrain's columns) are drawn a row of each at once.
  std::size_t i = 0;
  for (; i + 5 < points.size(); i += 6)
    trianglePair(points[i], points[i + 1], points[i + 2], points[i + 3], points[i + 4], points[i + 5]);
  for (; i + 2 < points.size(); i += 3) triangle(points[i], points[i + 1], points[i + 2]);
}

void SdlRenderer::drawPolyline(std::span<const Vec2> points, float thickness, Color c, bool closed) {
  if (points.size() < 2 || !(thickness > 0) || !std::isfinite(thickness) || !beginShape(c)) return;
  const float half = thickness / 2;
  const std::size_t n = points.size();
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % n];
    const Vec2 d = b - a;
    const float len = d.length();
    // Repeated points give no direction, and dividing by their length would produce infinities.
    if (!(len > 1e-6f)) continue;
    // Perpendicular to the segment and half the thickness long: from (0,0) to (10,0) with
    // thickness 4 it is (0,2), so the quad spans y from -2 to 2.
    const Vec2 side = Vec2{-d.y, d.x} * (half / len);
    trianglePair(a + side, b + side, b - side, a + side, b - side, a - side);
  }
  if (thickness < kRoundJoinThickness) return;
  // Round joins and caps: limbs and outlines meet without notches.
  for (const Vec2& p : points) {
    if (!finite(p) || p.x + half < cull_.x || p.x - half > cull_.x + cull_.w || p.y + half < cull_.y ||
        p.y - half > cull_.y + cull_.h)
      continue;
    fillDisc(p, half);
  }
}

void SdlRenderer::drawText(std::string_view utf8, const Rect& box, const TextStyle& style) {
  if (!renderer_) return;
  flush();
  // The clear has to be on the surface before text is drawn over it. A full syncSdl is not needed,
  // as texts queued in SDL already keep their order among themselves.
  applyPendingClear();
  text_->draw(utf8, box, style);
  sdlPending_ = true;
}

Vec2 SdlRenderer::measureText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
  // There is no text cache after a detach that no attach followed, so the null renderer's measure
  // stands in.
  if (!text_) return NullRenderer().measureText(utf8, style, wrapWidth);
  return text_->measure(utf8, style, wrapWidth);
}

void SdlRenderer::setClip(std::optional<Rect> clip) {
  if (!renderer_) return;
  // Shapes already batched belong to the old clip and must be drawn under it.
  flush();
  const Vec2 size = outputSize();
  const Rect full{0, 0, size.x, size.y};
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (raster_) raster_->clearClip();
    cull_ = full;
    return;
  }
  // Widened to whole pixels and limited to the surface: x = 10.4 with width 5.2 covers pixels 10
  // up to 16. SDL, the rasteriser and cull_ all get this same rectangle, so culling agrees with
  // clipping.
  const float x0 = std::max(full.x, std::floor(clip->x)), y0 = std::max(full.y, std::floor(clip->y));
  const float x1 = std::min(full.w, std::ceil(clip->x + clip->w)), y1 = std::min(full.h, std::ceil(clip->y + clip->h));
  const SDL_Rect r{static_cast<int>(x0), static_cast<int>(y0), std::max(0, static_cast<int>(x1 - x0)),
                   std::max(0, static_cast<int>(y1 - y0))};
  SDL_RenderSetClipRect(renderer_, &r);
  if (raster_) raster_->setClip(r.x, r.y, r.x + r.w, r.y + r.h);
  cull_ = {x0, y0, static_cast<float>(r.w), static_cast<float>(r.h)};
}

std::optional<Image> SdlRenderer::capture() {
  if (!renderer_) return std::nullopt;
  flush();
  // A presented frame is gone from a graphics card's back buffer (a CPU frame stays).
  if (window_ && !target_ && !framePending_) return std::nullopt;
  syncSdl();
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return std::nullopt;
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  if (target_ && target_->w == w && target_->h == h) {
    // A CPU frame is read straight from its surface: ARGB words into R, G, B, A bytes.
    std::uint8_t* out = image.rgba.data();
    for (int y = 0; y < h; ++y) {
      // Steps by pitch, counted in bytes, since a surface row may be longer than its width * 4
      // bytes of pixels.
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(target_->pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * target_->pitch);
      for (int x = 0; x < w; ++x, out += 4) {
        // For example 0x80FF4020 is written as the bytes FF, 40, 20, 80.
        const std::uint32_t p = row[x];
        out[0] = static_cast<std::uint8_t>(p >> 16);
        out[1] = static_cast<std::uint8_t>(p >> 8);
        out[2] = static_cast<std::uint8_t>(p);
        out[3] = static_cast<std::uint8_t>(p >> 24);
      }
    }
    return image;
  }
  // RGBA32 names the byte order in memory, R first on any platform, so this matches the layout
  // written by the loop above.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0)
    return std::nullopt;
  return image;
}

}  // namespace engine
