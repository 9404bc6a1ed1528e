// The window on SDL's dummy video driver (no display): SDL events become the engine's input events.
#include "platform/render/sdl/window.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/render/render_system.hpp"

namespace engine {
namespace {

// Feeds hand-built SDL events to a real Window and checks what the engine's input reports
// afterwards. Most tests follow one path: a builder fills an SDL_Event, feed passes it to
// handleEvent, engine.step runs a frame, and only then is engine.input() read. A few tests push
// events into SDL's queue and call pollEvents instead, which covers the polling path too. Each
// test gets a fresh Engine and Window, so nothing held in one test carries into the next. The last
// test, FrameLimiter, stands apart and uses neither.
class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // This has to come before Window::open, because SDL reads the variable when its video
    // subsystem starts. The final 1 overwrites a value already set in the environment.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto opened = Window::open({});
    // A skip in SetUp also keeps the test body from running, so no test dereferences a null
    // window.
    if (!opened) GTEST_SKIP() << opened.error();
    window = std::move(*opened);
  }

  SDL_Event key(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
  }
  // Motion and button events are different members of the SDL_Event union, so the fields must be
  // written through the one that matches the type. Button events are for the left button. Passing
  // SDL_TOUCH_MOUSEID as which marks the event as one SDL made from a touch.
  SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels. The touch
  // device is fixed at 1, so the finger id alone tells fingers apart.
  SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // The pad argument is SDL's instance id. The tests use ids of pads that were never opened, so it
  // serves only to keep one pad's held buttons apart from another's.
  SDL_Event padButton(SDL_JoystickID pad, Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
  }
  SDL_Event padAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
  }
  // handleEvent returns true while the loop should go on, and ignored events must return true as
  // well. Events that close the window therefore can't go through here.
  void feed(const SDL_Event& e) { EXPECT_TRUE(window->handleEvent(e, engine.input())); }
  bool held(PadButton b) { return engine.input().padHeld(b); }

  Engine engine;
  std::unique_ptr<Window> window;
};

// The finger test's expected pixels depend on this default size, and on window and output size
// being equal.
TEST_F(WindowEvents, OpensAt1280x720) {
  EXPECT_EQ(window->windowSize(), (Vec2{1280, 720}));
  EXPECT_EQ(window->outputSize(), (Vec2{1280, 720}));
  EXPECT_FALSE(window->fullscreen());
}

TEST_F(WindowEvents, KeysBecomeKeyEvents) {
  feed(key(SDLK_LEFT, true));
  feed(key(SDLK_F3, true));
  feed(key(SDLK_a, true));  // not a game key
  // Events fed since the last step are taken together in this one, so both the Left and F3 presses
  // belong to the same frame.
  engine.step(1.0 / 60);
  EXPECT_TRUE(engine.input().keyHeld(Key::Left));
  EXPECT_TRUE(engine.input().keyPressedThisFrame(Key::F3));
  feed(key(SDLK_LEFT, true, true));  // auto-repeat is not a new press
  engine.step(1.0 / 60);
  EXPECT_TRUE(engine.input().keyHeld(Key::Left));
  EXPECT_FALSE(engine.input().keyPressedThisFrame(Key::Left));
  feed(key(SDLK_LEFT, false));
  engine.step(1.0 / 60);
  EXPECT_FALSE(engine.input().keyHeld(Key::Left));
}

// Several SDL keys may stand for one engine key, such as Delete and Backspace, or left Control and
// the right GUI key. The table checks each SDL key by itself.
TEST_F(WindowEvents, EditingKeysTypedTextAndTheWheelBecomeTheirEvents) {
  const struct {
    SDL_Keycode code;
    Key key;
  } keys[] = {{SDLK_z, Key::Z},
              {SDLK_y, Key::Y},
              {SDLK_s, Key::S},
              {SDLK_DELETE, Key::Delete},
              {SDLK_BACKSPACE, Key::Delete},
              {SDLK_LCTRL, Key::Control},
              {SDLK_RGUI, Key::Control},
              {SDLK_RSHIFT, Key::Shift},
              {SDLK_EQUALS, Key::Plus},
              {SDLK_KP_PLUS, Key::Plus},
              {SDLK_MINUS, Key::Minus}};
  for (const auto& k : keys) {
    feed(key(k.code, true));
    engine.step(1.0 / 60);
    EXPECT_TRUE(engine.input().keyPressedThisFrame(k.key)) << SDL_GetKeyName(k.code);
    // Released and stepped so that the next row starts with the key up. Backspace comes straight
    // after Delete and maps to the same Key, so its press must count as new.
    feed(key(k.code, false));
    engine.step(1.0 / 60);
  }
  // One event is reused and its changes add up: the first feed gives +2 steps, the flipped one
  // gives -2 from the same y of 2, and the third, still flipped, is dropped for its touch id. Two
  // turns are left.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.mouseX = 300;
  wheel.wheel.mouseY = 400;
  feed(wheel);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling: the same turn, reported the other way
  feed(wheel);
  wheel.wheel.which = SDL_TOUCH_MOUSEID;  // a touchpad's copy of a touch
  feed(wheel);
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  // SDL's text field is a fixed-size array of UTF-8 bytes, so the copy is bounded by its size.
  // This one character takes three bytes, which shows that text is not cut to single bytes.
  SDL_strlcpy(typed.text.text, "路", sizeof typed.text.text);
  feed(typed);
  engine.step(1.0 / 60);
  EXPECT_EQ(engine.input().typedText(), "路");
  const auto& turns = engine.input().wheelEvents();
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0].steps, 2);
  EXPECT_EQ(turns[0].position, (Vec2{300, 400}));
  EXPECT_EQ(turns[1].steps, -2);
  engine.step(1.0 / 60);
  EXPECT_TRUE(engine.input().wheelEvents().empty()) << "a turn counts in its frame only";
}

TEST_F(WindowEvents, LosingFocusReleasesWhatIsHeld) {
  feed(key(SDLK_RIGHT, true));
  feed(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  engine.step(1.0 / 60);
  // Both are confirmed held first, or the checks after the focus loss would pass even if nothing
  // had ever been pressed.
  ASSERT_TRUE(engine.input().keyHeld(Key::Right));
  ASSERT_EQ(engine.input().pointers().size(), 1u);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up or button-up is fed in this test, so the focus event alone has to let go of both the
  // key and the pointer.
  feed(focus);
  engine.step(1.0 / 60);
  EXPECT_FALSE(engine.input().keyHeld(Key::Right));
  EXPECT_TRUE(engine.input().pointers().empty());
}

TEST_F(WindowEvents, MouseIsPointerZeroAndTouchCopiesAreSkipped) {
  feed(mouse(SDL_MOUSEMOTION, 5, 5));  // hover: nothing
  feed(mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
  feed(mouse(SDL_MOUSEMOTION, 110, 210));
  feed(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));
  engine.step(1.0 / 60);
  const auto& events = engine.input().pointerEvents();
  // Four events go in and two come out: the hover before the press and the touch copy leave no
  // trace.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].id, 0);
  EXPECT_EQ(events[0].phase, PointerEvent::Phase::Down);
  EXPECT_EQ(events[0].position, (Vec2{100, 200}));
  EXPECT_EQ(events[1].phase, PointerEvent::Phase::Move);
  // pointerEvents lists what happened in the frame in order, while pointers holds what is down
  // now, at its latest position. The press at (100, 200) has therefore moved on to (110, 210).
  ASSERT_EQ(engine.input().pointers().size(), 1u);
  EXPECT_EQ(engine.input().pointers()[0].position, (Vec2{110, 210}));
  feed(mouse(SDL_MOUSEBUTTONUP, 110, 210));
  engine.step(1.0 / 60);
  EXPECT_TRUE(engine.input().pointers().empty());
}

TEST_F(WindowEvents, FingersAreTheirOwnPointersInOutputPixels) {
  // SDL's finger 0 must not be taken for the mouse.
  feed(finger(SDL_FINGERDOWN, 0, 0.5f, 0.25f));
  feed(finger(SDL_FINGERDOWN, 7, 0.75f, 1.0f));
  feed(finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f));  // never went down
  engine.step(1.0 / 60);
  const auto& pointers = engine.input().pointers();
  ASSERT_EQ(pointers.size(), 2u);
  EXPECT_NE(pointers[0].id, 0);
  EXPECT_NE(pointers[1].id, 0);
  EXPECT_NE(pointers[0].id, pointers[1].id);
  // Fractions are scaled by the 1280x720 output: 0.5 * 1280 = 640 and 0.25 * 720 = 180. The second
  // finger is at 0.75 * 1280 = 960 and 1.0 * 720 = 720.
  EXPECT_EQ(pointers[0].position, (Vec2{640, 180}));
  EXPECT_EQ(pointers[1].position, (Vec2{960, 720}));
  feed(finger(SDL_FINGERUP, 0, 0.5f, 0.25f));
  engine.step(1.0 / 60);
  // With the first finger lifted, the other moves up to index 0. Its position is checked to show
  // that the right finger was removed.
  ASSERT_EQ(engine.input().pointers().size(), 1u);
  EXPECT_EQ(engine.input().pointers()[0].position, (Vec2{960, 720}));
}

TEST_F(WindowEvents, GamepadButtonsAndTriggersBecomePadEventsThroughSdlsOwnQueue) {
  // Through SDL's event queue, as a real controller's events arrive.
  SDL_Event a = padButton(3, SDL_CONTROLLER_BUTTON_A, true);
  // SDL copies the event into its queue, and pollEvents below takes it out and handles it.
  SDL_PushEvent(&a);
  // 20000 is past half of the axis's full 32767, so the trigger counts as pressed.
  SDL_Event trigger = padAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);
  SDL_PushEvent(&trigger);
  ASSERT_TRUE(window->pollEvents(engine));
  engine.step(1.0 / 60);
  EXPECT_TRUE(held(PadButton::A));
  EXPECT_TRUE(engine.input().padPressedThisFrame(PadButton::A));
  EXPECT_TRUE(held(PadButton::RightTrigger));

  // Every button the game reads has its name; the guide button is not one of them.
  const std::vector<std::pair<Uint8, PadButton>> buttons = {{SDL_CONTROLLER_BUTTON_B, PadButton::B},
                                                            {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
                                                            {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
                                                            {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
                                                            {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
                                                            {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
                                                            {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right}};
  // A and the right trigger are never released here, so each button is pressed and let go while
  // others on the same pad stay held.
  for (auto [sdl, button] : buttons) {
    feed(padButton(3, sdl, true));
    engine.step(1.0 / 60);
    EXPECT_TRUE(held(button)) << static_cast<int>(sdl);
    feed(padButton(3, sdl, false));
    engine.step(1.0 / 60);
    EXPECT_FALSE(held(button)) << static_cast<int>(sdl);
  }
  feed(padButton(3, SDL_CONTROLLER_BUTTON_GUIDE, true));
  engine.step(1.0 / 60);
  // What is checked for the guide button is that handleEvent still returned true, inside feed, and
  // that no pointer event came of it.
  EXPECT_TRUE(engine.input().pointerEvents().empty());
}

TEST_F(WindowEvents, ATriggerHoldsPastHalfWayAndLetsGoBelowAThird) {
  // The order of the rows matters, because the answer depends on what came before. 16000 from rest
  // is not yet a press, 17000 is, and then 12000 and 11500 still hold although they are below
  // 16000. 10000 lets go, being under a third of 32767 (about 10922). The gap between the two
  // limits keeps a trigger resting near one of them from flickering.
  const std::vector<std::pair<Sint16, bool>> pulls = {{10000, false}, {16000, false}, {17000, true}, {12000, true},
                                                      {11500, true},  {10000, false}, {32767, true}, {0, false}};
  for (auto [value, expected] : pulls) {
    feed(padAxis(0, SDL_CONTROLLER_AXIS_TRIGGERLEFT, value));
    engine.step(1.0 / 60);
    EXPECT_EQ(held(PadButton::LeftTrigger), expected) << value;
  }
}

TEST_F(WindowEvents, TheLeftStickIsTheDpadAndBothTogetherReleaseOnlyWhenBothLetGo) {
  // SDL's vertical stick axis grows downwards, so a negative value is up.
  feed(padAxis(0, SDL_CONTROLLER_AXIS_LEFTY, -30000));  // up
  feed(padButton(0, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
  engine.step(1.0 / 60);
  EXPECT_TRUE(held(PadButton::Up));
  EXPECT_FALSE(held(PadButton::Down));
  // Centring the stick withdraws only the stick's hold on Up. If both sources shared one flag,
  // this would release the button while the D-pad was still down.
  feed(padAxis(0, SDL_CONTROLLER_AXIS_LEFTY, 0));
  engine.step(1.0 / 60);
  EXPECT_TRUE(held(PadButton::Up));  // the D-pad still holds it
  feed(padButton(0, SDL_CONTROLLER_BUTTON_DPAD_UP, false));
  engine.step(1.0 / 60);
  EXPECT_FALSE(held(PadButton::Up));
  feed(padAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 30000));
  engine.step(1.0 / 60);
  EXPECT_TRUE(held(PadButton::Right));
  EXPECT_FALSE(held(PadButton::Left));
}

TEST_F(WindowEvents, TwoPadsCountAsOneAndUnpluggingOneReleasesWhatOnlyItHeld) {
  feed(padButton(1, SDL_CONTROLLER_BUTTON_A, true));
  feed(padButton(2, SDL_CONTROLLER_BUTTON_A, true));
  feed(padButton(2, SDL_CONTROLLER_BUTTON_B, true));
  engine.step(1.0 / 60);
  feed(padButton(1, SDL_CONTROLLER_BUTTON_A, false));
  engine.step(1.0 / 60);
  EXPECT_TRUE(held(PadButton::A));  // the second pad still holds it
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // In a removed event, which is the instance id, the same number the button events carry, so it
  // names pad 2. Pad 1 has already let go of A, so this releases both A and B.
  removed.cdevice.which = 2;
  feed(removed);
  engine.step(1.0 / 60);
  EXPECT_FALSE(held(PadButton::A));
  EXPECT_FALSE(held(PadButton::B));
}

TEST_F(WindowEvents, LosingFocusReleasesThePadsToo) {
  // The axis is never fed back to 0, so only the focus loss can release the trigger.
  feed(padAxis(5, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
  engine.step(1.0 / 60);
  ASSERT_TRUE(held(PadButton::RightTrigger));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  feed(focus);
  engine.step(1.0 / 60);
  EXPECT_FALSE(held(PadButton::RightTrigger));
}

TEST_F(WindowEvents, AHotPluggedControllerIsOpenedAndItsButtonsArrive) {
  // SDL's virtual controller stands in for a real one: plugging it in sends the "added" event.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) GTEST_SKIP() << "no game controller support in this SDL";
  // The dummy video driver's window never has the keyboard focus, and SDL keeps controllers quiet
  // for windows in the background.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The arguments after the type are the numbers of axes, buttons and hats. The result is a device
  // index, or negative on failure, and is not the instance id that events carry.
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  if (device < 0) GTEST_SKIP() << "SDL cannot make a virtual controller here: " << SDL_GetError();
  ASSERT_TRUE(window->pollEvents(engine));  // opens it
  // SDL finds a joystick by instance id only if it is open, so a non-null result proves that
  // pollEvents opened it. The pointer is borrowed and is not closed here.
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(joystick, nullptr) << "the window did not open the controller it was told about";
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  // Setting the virtual button only changes the device's state. The update makes SDL notice the
  // change and queue the button event for the next poll.
  SDL_JoystickUpdate();
  ASSERT_TRUE(window->pollEvents(engine));
  engine.step(1.0 / 60);
  EXPECT_TRUE(held(PadButton::Start));
  SDL_JoystickDetachVirtual(device);
  ASSERT_TRUE(window->pollEvents(engine));  // unplugged: what it held is let go
  engine.step(1.0 / 60);
  EXPECT_FALSE(held(PadButton::Start));
}

// Both ways out are covered: the window's own close event handed straight to handleEvent, and
// SDL_QUIT through the queue. Each must return false.
TEST_F(WindowEvents, ClosingTheWindowEndsTheLoop) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_FALSE(window->handleEvent(close, engine.input()));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->pollEvents(engine));
}

TEST_F(WindowEvents, RendersAndPresentsIntoTheWindow) {
  auto renderer = window->createRenderer();
  ASSERT_TRUE(renderer.ok()) << renderer.error();
  // A borrowed pointer: renderer owns the object and lives to the end of the test, so sdl stays
  // valid even after the window is reset.
  SdlRenderer* sdl = renderer->get();
  EXPECT_FALSE(window->createRenderer().ok());  // one renderer per window
  sdl->beginFrame(Color::rgb(0xff0000));
  sdl->fillRect({0, 0, 10, 10}, Color::rgb(0x00ff00));
  sdl->endFrame();
  // Captured before present, while the drawn frame is still there on every kind of renderer. The
  // rectangle covers the first 10 pixels each way, so (5, 5) is green and (50, 50) keeps the red
  // clear colour.
  auto image = sdl->capture();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixel(5, 5), Color::rgb(0x00ff00));
  EXPECT_EQ(image->pixel(50, 50), Color::rgb(0xff0000));
  window->present();
  // A graphics card's back buffer is gone once presented; a frame drawn on the CPU stays.
  EXPECT_EQ(sdl->capture().has_value(), sdl->software());
  // The window closing first leaves the renderer harmless.
  window.reset();
  // Nothing is asserted from here on: the test passes if a whole frame, with a shape and text, can
  // be drawn without the window and without crashing.
  sdl->beginFrame(Color::white());
  sdl->fillCircle({0, 0}, 5, Color::black());
  sdl->drawText("分数", {0, 0, 10, 10}, TextStyle{});
  sdl->endFrame();
}

TEST(FrameLimiter, HoldsSixtyFramesPerSecond) {
  FrameLimiter limiter(60);
  // An untimed wait first, so the clock starts just as a wait returns and the six timed ones begin
  // on a frame boundary.
  limiter.wait();
  const auto start = std::chrono::steady_clock::now();
  double total = 0;
  for (int i = 0; i < 6; ++i) total += limiter.wait();
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A first wait that returned late makes the next frame due sooner (the schedule keeps its beat),
  // so six frames take at least five periods however loaded the machine is.
  EXPECT_GE(elapsed, 5 / 60.0);
  // The values wait returns are seconds, and together they must account for the time that really
  // passed, to within 10 ms. No upper limit is set on elapsed, since a busy machine may take
  // longer than the ideal 0.1 s.
  EXPECT_NEAR(total, elapsed, 0.01);
}

}  // namespace
}  // namespace engine
