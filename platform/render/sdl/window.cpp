/*
 * Opens an SDL window and turns what SDL reports about keyboard, mouse, touch and gamepads into
 * events pushed to an Input. pollEvents() drains SDL's queue through handleEvent(), which also
 * records what is currently held: keys, the left mouse button, fingers and pad buttons. That
 * record lets releaseEverything() push the missing releases when focus is lost, and lets several
 * pads or controls share one button. Pointer positions are converted to output pixels before they
 * are pushed. The renderer is not owned here but looked up from the SDL window whenever it is
 * needed.
 */
#include "platform/render/sdl/window.hpp"

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace engine {

namespace {

// Works on keycodes, which follow the keyboard layout, so Z is the key that types z wherever it
// sits. Keys without an entry give nullopt and handleEvent() drops them.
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
    case SDLK_F12:
      return Key::F12;
    case SDLK_z:
      return Key::Z;
    case SDLK_y:
      return Key::Y;
    case SDLK_s:
      return Key::S;
    case SDLK_DELETE:
    case SDLK_BACKSPACE:
      return Key::Delete;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LGUI:  // the command key, which does on a Mac what Control does elsewhere
    case SDLK_RGUI:
      return Key::Control;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::Shift;
    case SDLK_EQUALS:
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
      return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return Key::Minus;
    default:
      return std::nullopt;
  }
}

// GCC 12 warns falsely that the string of another alternative of the event variant may be
// uninitialised when a key event is pushed from a loop (clang has no such warning).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void releaseKey(Input& input, Key key) {
  input.push(KeyEvent{key, false});
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// In window units, as SDL_SetWindowSize takes them, not in output pixels.
constexpr int kMinimumWidth = 320, kMinimumHeight = 240;

// The directional pad yields the same Up, Down, Left and Right that padAxis() yields for the left
// stick, which is why setPadSource() has to track who holds a button. Buttons not listed give
// nullopt and are ignored.
std::optional<PadButton> padButtonOf(std::uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::Right;
    default:
      return std::nullopt;
  }
}

// A trigger or stick counts as held past half way and as let go below a third, so that a finger
// resting near the threshold does not flicker the pedal.
constexpr int kAxisPress = 16384, kAxisRelease = 10923;

// SDL counts the starts of each subsystem, so quitting this set gives back the window's own starts
// instead of shutting down SDL for other users.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

}  // namespace

// The size is checked before SDL is touched, so a bad request leaves nothing to undo. Failing to
// start video or to create the window is returned as an error; missing gamepad support is only
// logged.
Result<std::unique_ptr<Window>> Window::open(const WindowOptions& options) {
  if (options.width <= 0 || options.height <= 0)
    return fail("the window size must be positive, not " + std::to_string(options.width) + "x" +
                std::to_string(options.height));
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("cannot open a window: SDL video failed to start (") + SDL_GetError() + ")");
  // Without game controller support the game still plays from the keyboard and the pointer.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::line(std::string("gamepads are not available: ") + SDL_GetError());
  // With high DPI allowed, the output can have more pixels than the window has units, so the two
  // sizes must not be mixed; toOutputPixels() converts between them.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
  if (!w) {
    // Copied before the quit below, which may replace SDL's error text.
    std::string message = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(kSubsystems);
    return fail(message);
  }
  SDL_SetWindowMinimumSize(w, kMinimumWidth, kMinimumHeight);
  return std::unique_ptr<Window>(new Window(w, options));
}

// The windowed size starts as the requested one even when the window opens fullscreen.
Window::Window(SDL_Window* window, const WindowOptions& options)
    : window_(window),
      fullscreen_(options.fullscreen),
      windowedSize_{static_cast<float>(options.width), static_cast<float>(options.height)},
      limiter_(options.framesPerSecond) {}

// The order matters: the renderer, which may outlive the window, lets go of its device while the
// window still exists, and pads and window are closed before the subsystems they depend on are
// quit.
Window::~Window() {
  if (SdlRenderer* renderer = SdlRenderer::ofWindow(window_)) renderer->releaseWindow();
  for (auto& [id, pad] : openPads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(kSubsystems);
}

// The caller owns the result. A second renderer is refused because SDL allows one per window and
// ofWindow() must have a single answer.
Result<std::unique_ptr<SdlRenderer>> Window::createRenderer(const SdlRenderer::Options& options) {
  if (SdlRenderer::ofWindow(window_)) return fail("this window already has a renderer");
  return SdlRenderer::forWindow(window_, options);
}

// Without a renderer this does nothing.
void Window::present() {
  if (SdlRenderer* renderer = SdlRenderer::ofWindow(window_)) renderer->present();
}

// The flag changes only when SDL reports success, so a refused switch leaves it describing the
// real state.
void Window::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
}

// Sizes that are not positive are ignored. While fullscreen, the size is only remembered and the
// window is left alone.
void Window::setWindowedSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  windowedSize_ = {static_cast<float>(width), static_cast<float>(height)};
  if (!fullscreen_) SDL_SetWindowSize(window_, width, height);
}

void Window::show() {
  SDL_ShowWindow(window_);
}

// In window units, the ones SDL uses for mouse positions.
Vec2 Window::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Asks the SDL renderer attached to the window first; if there is none, or it cannot tell, the
// window's own size in pixels is used.
Vec2 Window::outputSize() const {
  int w = 0, h = 0;
  if (SDL_Renderer* r = SDL_GetRenderer(window_); !r || SDL_GetRendererOutputSize(r, &w, &h) != 0)
    SDL_GetWindowSizeInPixels(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// In an 800x600 window with a 1600x1200 output both scales are 2, so (100, 50) becomes (200, 100).
// A window size of zero gives a scale of 1 instead of a division by zero.
Vec2 Window::toOutputPixels(float x, float y) const {
  const Vec2 points = windowSize(), pixels = outputSize();
  const float sx = points.x > 0 ? pixels.x / points.x : 1, sy = points.y > 0 ? pixels.y / points.y : 1;
  return {x * sx, y * sy};
}

// Maps SDL's pair of touch device and finger to a pointer id; the mouse is pointer 0. Ids come
// from a counter that only goes up, so a finger that is lifted and put down again is a new pointer
// even if SDL reuses its number. Without create, an unknown finger gives -1.
std::int64_t Window::pointerForFinger(std::int64_t touch, std::int64_t finger, bool create) {
  const auto key = std::make_pair(touch, finger);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!create) return -1;
  const std::int64_t id = nextFingerPointer_++;
  fingers_[key] = id;
  return id;
}

// Pushes a release for everything held and clears the records with it. A real mouse or finger
// release that arrives later finds nothing recorded and is dropped, so it is not reported twice.
void Window::releaseEverything(Input& input) {
  // Whatever is held when the window loses focus would never see its release.
  for (Key k : keysDown_) releaseKey(input, k);
  keysDown_.clear();
  if (mouseDown_) {
    int x = 0, y = 0;
    // The last mouse position is not stored, so SDL is asked for it, in window units.
    SDL_GetMouseState(&x, &y);
    input.push(PointerEvent{0, PointerEvent::Phase::Up, toOutputPixels(static_cast<float>(x), static_cast<float>(y))});
    mouseDown_ = false;
  }
  // No position is kept for fingers either; these releases carry (-1, -1), which lies outside the
  // output.
  for (auto& [key, id] : fingers_) input.push(PointerEvent{id, PointerEvent::Phase::Up, {-1, -1}});
  fingers_.clear();
  // Pads send nothing while the window is in the background, so their releases would be lost too.
  std::vector<std::int32_t> ids;
  // The ids are copied first because forgetPad() erases from pads_, which would invalidate the
  // iterator of a loop over it. The devices stay open in openPads_, so their events resume later.
  for (auto& [id, buttons] : pads_) ids.push_back(id);
  for (std::int32_t id : ids) forgetPad(input, id);
}

// Each button maps to a set of source bits; any bit left on any pad means it is held.
bool Window::anyPadHolds(PadButton button) const {
  for (auto& [id, buttons] : pads_)
    if (auto it = buttons.find(button); it != buttons.end() && it->second != 0) return true;
  return false;
}

// Input sees one button however many controls hold it, so an event is pushed only when the
// combined state changes. If Right is held by both the directional pad and the stick, letting go
// of the first clears kPadButton but leaves kPadAxis, and nothing is sent until the stick returns
// too. The state before must be read ahead of the change.
void Window::setPadSource(Input& input, std::int32_t pad, PadButton button, std::uint8_t source, bool held) {
  const bool before = anyPadHolds(button);
  std::uint8_t& sources = pads_[pad][button];
  sources = held ? (sources | source) : (sources & ~source);
  const bool after = anyPadHolds(button);
  if (before != after) input.push(PadEvent{button, after});
}

// Turns an analogue position into held or not, with two thresholds. From rest, 12000 does nothing
// and 17000 presses; back at 12000 the button stays held, and 10000 releases it.
void Window::padAxis(Input& input, std::int32_t pad, std::uint8_t axis, std::int16_t value) {
  // Each half of a stick's axis holds one direction; a trigger runs from 0 to full only.
  auto half = [&](PadButton button, std::uint8_t source, int amount) {
    const auto& buttons = pads_[pad];
    const auto it = buttons.find(button);
    // Looks at this source's bit alone, so a button held on the directional pad does not lower the
    // stick's threshold for pressing.
    const bool wasHeld = it != buttons.end() && (it->second & source);
    const bool held = wasHeld ? amount > kAxisRelease : amount > kAxisPress;
    if (held != wasHeld) setPadSource(input, pad, button, source, held);
  };
  switch (axis) {
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      half(PadButton::LeftTrigger, kPadAxis, value);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      half(PadButton::RightTrigger, kPadAxis, value);
      break;
    case SDL_CONTROLLER_AXIS_LEFTX:
      half(PadButton::Right, kPadAxis, value);
      // Negated as an int, since the lowest axis value, -32768, has no positive counterpart in 16
      // bits. Both halves see each event, so a jump from full right to full left releases Right
      // and presses Left.
      half(PadButton::Left, kPadAxisOpposite, -static_cast<int>(value));
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows downwards
      half(PadButton::Down, kPadAxis, value);
      half(PadButton::Up, kPadAxisOpposite, -static_cast<int>(value));
      break;
    default:
      break;
  }
}

// The pad is erased before anyPadHolds() is asked, so it no longer counts itself; a button that
// another pad still holds gets no release.
void Window::forgetPad(Input& input, std::int32_t pad) {
  auto it = pads_.find(pad);
  if (it == pads_.end()) return;
  std::vector<PadButton> held;
  for (auto& [button, sources] : it->second)
    if (sources) held.push_back(button);
  pads_.erase(it);
  for (PadButton b : held)
    if (!anyPadHolds(b)) input.push(PadEvent{b, false});
}

// Returns false only when the player asks to quit or close the window; ignored and unknown events
// return true.
bool Window::handleEvent(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseEverything(input);
      // The player's own size for the window; a fullscreen size is the screen's, not theirs.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fullscreen_ &&
          (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0 && event.window.data1 > 0 &&
          event.window.data2 > 0)
        windowedSize_ = {static_cast<float>(event.window.data1), static_cast<float>(event.window.data2)};
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The system's auto-repeat is dropped, so a held key is pushed down once.
      if (event.key.repeat) return true;
      const auto key = keyOf(event.key.keysym.sym);
      if (!key) return true;
      const bool down = event.type == SDL_KEYDOWN;
      // F11 switches the mode here and is still passed on to the input like other keys.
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
      // A release whose press was not recorded, or was already ended by releaseEverything(), is
      // not passed on.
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
    case SDL_TEXTINPUT:
      // SDL delivers this text as UTF-8 after applying layout and input method, so typed
      // characters come from here rather than from key events.
      input.push(TextEvent{event.text.text});
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) return true;
      // With reversed scrolling SDL flips the sign and says so; undoing it keeps the meaning the
      // same everywhere: a flipped -1 becomes 1.
      const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      input.push(WheelEvent{static_cast<float>(steps), toOutputPixels(static_cast<float>(event.wheel.mouseX),
                                                                      static_cast<float>(event.wheel.mouseY))});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const bool isDown = event.type == SDL_FINGERDOWN;
      // Only a touch going down may create a pointer; moves and releases must find an existing
      // one.
      const std::int64_t id = pointerForFinger(event.tfinger.touchId, event.tfinger.fingerId, isDown);
      if (id < 0) return true;  // a finger that went down before we were watching
      // Finger positions are fractions of the window.
      const Vec2 pixels = outputSize();
      // Already in output pixels: 0.5 across a 1600 pixel output is 800, so toOutputPixels() must
      // not be applied as well.
      const Vec2 at{event.tfinger.x * pixels.x, event.tfinger.y * pixels.y};
      PointerEvent::Phase phase = PointerEvent::Phase::Move;
      if (isDown) phase = PointerEvent::Phase::Down;
      if (event.type == SDL_FINGERUP) {
        phase = PointerEvent::Phase::Up;
        // The id was read above, so the release still carries it after the entry is gone.
        fingers_.erase({event.tfinger.touchId, event.tfinger.fingerId});
      }
      input.push(PointerEvent{id, phase, at});
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // Hot-plugged (or present at start): opening it is what makes SDL send its events.
      SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
      if (!pad) {
        Log::line(std::string("a gamepad was plugged in but cannot be used: ") + SDL_GetError());
        return true;
      }
      // For an added pad the event holds a device index, but removal, button and axis events carry
      // the instance id, so that is the key to store under.
      const std::int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (openPads_.count(id)) {
        SDL_GameControllerClose(pad);  // SDL counts opens; ours stays the one
        return true;
      }
      openPads_[id] = pad;
      const char* name = SDL_GameControllerName(pad);
      Log::debug(std::string("gamepad connected: ") + (name ? name : "unnamed"));
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const std::int32_t id = event.cdevice.which;
      // Pushes the releases for whatever the pad held when it was unplugged, since SDL's own may
      // not come.
      forgetPad(input, id);
      if (auto it = openPads_.find(id); it != openPads_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        openPads_.erase(it);
        Log::debug("gamepad disconnected");
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto button = padButtonOf(event.cbutton.button);
      if (!button) return true;
      setPadSource(input, event.cbutton.which, *button, kPadButton, event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      padAxis(input, event.caxis.which, event.caxis.axis, event.caxis.value);
      return true;
    default:
      return true;
  }
}

// The queue is emptied even after a request to close, so input that arrived behind it is still
// delivered. The window itself stays until it is destroyed; the result only tells the caller to
// stop.
bool Window::pollEvents(Engine& engine) {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (!handleEvent(event, engine.input())) open = false;
  return open;
}

}  // namespace engine
