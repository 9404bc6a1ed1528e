#include "platform/render/sdl/window.hpp"

#include <SDL.h>

#include <optional>

#include "platform/core/engine.hpp"

namespace engine {

namespace {

std::optional<Key> keyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_F3:
      return Key::F3;
    case SDLK_F11:
      return Key::F11;
    default:
      return std::nullopt;
  }
}

// GCC 12 warns falsely that the string of another alternative of the event variant may be
// uninitialised when a key event is pushed from a loop.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
void releaseKey(Input& input, Key key) {
  input.push(KeyEvent{key, false});
}
#pragma GCC diagnostic pop

constexpr int kMinimumWidth = 320, kMinimumHeight = 240;

}  // namespace

Result<std::unique_ptr<Window>> Window::open(const WindowOptions& options) {
  if (options.width <= 0 || options.height <= 0)
    return fail("the window size must be positive, not " + std::to_string(options.width) + "x" +
                std::to_string(options.height));
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("cannot open a window: SDL video failed to start (") + SDL_GetError() + ")");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
  if (!w) {
    std::string message = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(message);
  }
  SDL_SetWindowMinimumSize(w, kMinimumWidth, kMinimumHeight);
  return std::unique_ptr<Window>(new Window(w, options));
}

Window::Window(SDL_Window* window, const WindowOptions& options)
    : window_(window), fullscreen_(options.fullscreen), limiter_(options.framesPerSecond) {}

Window::~Window() {
  if (SdlRenderer* renderer = SdlRenderer::ofWindow(window_)) renderer->releaseWindow();
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Result<std::unique_ptr<SdlRenderer>> Window::createRenderer(const SdlRenderer::Options& options) {
  if (SdlRenderer::ofWindow(window_)) return fail("this window already has a renderer");
  return SdlRenderer::forWindow(window_, options);
}

void Window::present() {
  if (SdlRenderer* renderer = SdlRenderer::ofWindow(window_)) renderer->present();
}

void Window::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
}

Vec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::outputSize() const {
  int w = 0, h = 0;
  if (SDL_Renderer* r = SDL_GetRenderer(window_); !r || SDL_GetRendererOutputSize(r, &w, &h) != 0)
    SDL_GetWindowSizeInPixels(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::toOutputPixels(float x, float y) const {
  const Vec2 points = windowSize(), pixels = outputSize();
  const float sx = points.x > 0 ? pixels.x / points.x : 1, sy = points.y > 0 ? pixels.y / points.y : 1;
  return {x * sx, y * sy};
}

std::int64_t Window::pointerForFinger(std::int64_t touch, std::int64_t finger, bool create) {
  const auto key = std::make_pair(touch, finger);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!create) return -1;
  const std::int64_t id = nextFingerPointer_++;
  fingers_[key] = id;
  return id;
}

void Window::releaseEverything(Input& input) {
  // Whatever is held when the window loses focus would never see its release.
  for (Key k : keysDown_) releaseKey(input, k);
  keysDown_.clear();
  if (mouseDown_) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    input.push(PointerEvent{0, PointerEvent::Phase::Up, toOutputPixels(static_cast<float>(x), static_cast<float>(y))});
    mouseDown_ = false;
  }
  for (auto& [key, id] : fingers_) input.push(PointerEvent{id, PointerEvent::Phase::Up, {-1, -1}});
  fingers_.clear();
}

bool Window::handleEvent(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseEverything(input);
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) return true;
      const auto key = keyOf(event.key.keysym.sym);
      if (!key) return true;
      const bool down = event.type == SDL_KEYDOWN;
      if (down && *key == Key::F11) toggleFullscreen();
      if (down)
        keysDown_.insert(*key);
      else
        keysDown_.erase(*key);
      input.push(KeyEvent{*key, down});
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches arrive again as finger events; SDL's mouse copies of them are skipped.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (!down && !mouseDown_) return true;
      mouseDown_ = down;
      input.push(PointerEvent{0, down ? PointerEvent::Phase::Down : PointerEvent::Phase::Up,
                              toOutputPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
      return true;
    }
    case SDL_MOUSEMOTION:
      // Only drags: hovering changes nothing in the game and would flood recorded runs.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return true;
      input.push(PointerEvent{0, PointerEvent::Phase::Move,
                              toOutputPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))});
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const bool isDown = event.type == SDL_FINGERDOWN;
      const std::int64_t id = pointerForFinger(event.tfinger.touchId, event.tfinger.fingerId, isDown);
      if (id < 0) return true;  // a finger that went down before we were watching
      // Finger positions are fractions of the window.
      const Vec2 pixels = outputSize();
      const Vec2 at{event.tfinger.x * pixels.x, event.tfinger.y * pixels.y};
      PointerEvent::Phase phase = PointerEvent::Phase::Move;
      if (isDown) phase = PointerEvent::Phase::Down;
      if (event.type == SDL_FINGERUP) {
        phase = PointerEvent::Phase::Up;
        fingers_.erase({event.tfinger.touchId, event.tfinger.fingerId});
      }
      input.push(PointerEvent{id, phase, at});
      return true;
    }
    default:
      return true;
  }
}

bool Window::pollEvents(Engine& engine) {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (!handleEvent(event, engine.input())) open = false;
  return open;
}

}  // namespace engine
