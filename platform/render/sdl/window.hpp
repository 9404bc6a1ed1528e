#pragma once
// The game's window: SDL2, resizable, 1280x720 by default, high-DPI aware (everything is in output
// pixels, which may be more than the window's points), F11 toggles fullscreen. It turns SDL's events
// into the engine's input events, game controllers included (plugged in or out at any time: the
// D-pad and the left stick give the direction buttons, a trigger pulled past half way is held);
// the engine loop itself belongs to the application:
//
//   auto window = Window::open({});                  // Result<std::unique_ptr<Window>>
//   engine.addSystem(std::make_unique<RenderSystem>(window->createRenderer().value()));
//   while (window->pollEvents(engine)) { engine.step(delta); window->present(); delta = window->waitNextFrame(); }
//
// Destroy the engine (and with it the renderer) before the window.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/core/input.hpp"
#include "platform/core/result.hpp"
#include "platform/render/frame_limiter.hpp"
#include "platform/render/sdl/sdl_renderer.hpp"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;

struct WindowOptions {
  std::string title = "stickdrive";
  int width = 1280, height = 720;  // in window points
  bool fullscreen = false;
  bool hidden = false;  // shown later with show(), once the settings are applied
  double framesPerSecond = 60;
};

class Window {
 public:
  static Result<std::unique_ptr<Window>> open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The renderer drawing into this window (hardware accelerated when possible).
  Result<std::unique_ptr<SdlRenderer>> createRenderer(const SdlRenderer::Options& options = {});

  // Hands every waiting SDL event to the engine's input; false once the window was closed.
  bool pollEvents(Engine& engine);
  // Turns one SDL event into input events (pollEvents uses it; tests feed it events directly).
  // Returns false for a request to close.
  bool handleEvent(const SDL_Event& event, Input& input);
  // Shows the frame the renderer finished last (does nothing when there is none).
  void present();
  // Sleeps out the rest of the frame (60 per second by default); returns the real seconds since the
  // previous call.
  double waitNextFrame() { return limiter_.wait(); }

  void setFullscreen(bool fullscreen);
  void toggleFullscreen() { setFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }
  // The size in points the window has, or comes back to, when it is not fullscreen.
  Vec2 windowedSize() const { return windowedSize_; }
  void setWindowedSize(int width, int height);
  void show();
  // Size in window points, and in output pixels (larger on high-DPI screens).
  Vec2 windowSize() const;
  Vec2 outputSize() const;
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window(SDL_Window* window, const WindowOptions& options);
  Vec2 toOutputPixels(float x, float y) const;
  std::int64_t pointerForFinger(std::int64_t touch, std::int64_t finger, bool create);
  void releaseEverything(Input& input);
  // What holds a pad's button: the button itself, or an analogue stick or trigger past its threshold.
  enum PadSource : std::uint8_t { kPadButton = 1, kPadAxis = 2, kPadAxisOpposite = 4 };
  void setPadSource(Input& input, std::int32_t pad, PadButton button, std::uint8_t source, bool held);
  void padAxis(Input& input, std::int32_t pad, std::uint8_t axis, std::int16_t value);
  bool anyPadHolds(PadButton button) const;
  void forgetPad(Input& input, std::int32_t pad);

  SDL_Window* window_;
  bool fullscreen_;
  Vec2 windowedSize_;
  FrameLimiter limiter_;
  std::set<Key> keysDown_;
  bool mouseDown_ = false;
  // Fingers get pointer ids from 1 up: the mouse keeps 0, and ids of different touch devices never mix.
  std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> fingers_;
  std::int64_t nextFingerPointer_ = 1;
  // Per pad (SDL instance id): which sources hold each of its buttons.
  std::map<std::int32_t, std::map<PadButton, std::uint8_t>> pads_;
  std::map<std::int32_t, void*> openPads_;  // SDL_GameController*, closed when unplugged
};

}  // namespace engine
