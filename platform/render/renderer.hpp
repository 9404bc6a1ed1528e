#pragma once
// The drawing device: immediate-mode primitives in window pixels (origin top left, y down).
// Backends: SDL2 (hardware when present, software otherwise; offscreen for screenshots) and null.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
  constexpr bool operator==(const Rect&) const = default;
};

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };
enum class TextOverflow : std::uint8_t { Overflow, Wrap, Truncate };

struct TextStyle {
  float size = 24;  // pixel height of the font
  Color color = Color::black();
  HAlign halign = HAlign::Center;
  VAlign valign = VAlign::Middle;
  TextOverflow overflow = TextOverflow::Wrap;
  bool bold = false;
};

// An RGBA8 image, rows top to bottom.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  Color pixel(int x, int y) const;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Size of the drawing surface in pixels.
  virtual Vec2 outputSize() const = 0;
  // False for a renderer nobody ever looks at (a headless run's): the world's drawables are then not
  // drawn into it at all, which is most of a headless frame's cost outside physics.
  virtual bool showsWorld() const { return true; }
  // False for a renderer that throws every drawing away (a headless run's): the UI then lays itself
  // out and brings its looks up to date (rectangles, tints, pressed looks, which game code and tools
  // read) but does not work out shapes and texts nobody receives.
  virtual bool keepsDrawing() const { return true; }

  virtual void beginFrame(Color clear) = 0;
  virtual void endFrame() = 0;  // presents, when there is a window

  virtual void fillRect(const Rect& r, Color c) = 0;
  virtual void fillRoundedRect(const Rect& r, float radius, Color c) = 0;
  virtual void fillVerticalGradient(const Rect& r, Color top, Color bottom) = 0;
  virtual void fillCircle(Vec2 center, float radius, Color c) = 0;
  // A convex polygon, or a simple (non self-intersecting) one when `simple` is true (terrain).
  virtual void fillPolygon(std::span<const Vec2> points, Color c, bool simple = false) = 0;
  // Triangles given as consecutive triples of points.
  virtual void fillTriangles(std::span<const Vec2> points, Color c) = 0;
  virtual void drawPolyline(std::span<const Vec2> points, float thickness, Color c, bool closed = false) = 0;

  // Text in UTF-8 (the game's texts are Chinese). Glyphs are rasterised once and cached.
  virtual void drawText(std::string_view utf8, const Rect& box, const TextStyle& style) = 0;
  virtual Vec2 measureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0) = 0;

  // Restricts drawing to a rectangle (nullopt: the whole surface).
  virtual void setClip(std::optional<Rect> clip) = 0;

  // The last finished frame as an image (for screenshots); nullopt when the backend draws nothing.
  virtual std::optional<Image> capture() = 0;
};

}  // namespace engine
