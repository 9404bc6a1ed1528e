#pragma once
// Everything that reaches the game from outside a frame passes through here as an InputEvent: keys,
// on-screen controls, pointers, messages from the host. The engine applies the queued events at the
// start of each frame, so a recorded list of (frame, event) replays a run exactly.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

// The keys the game reads. Control and Shift are either one of the pair; Delete is Backspace too, Plus
// the key of "=" and "+" and the keypad's.
enum class Key : std::uint8_t {
  Left,
  Right,
  Up,
  Down,
  Escape,
  Space,
  Enter,
  F3,
  F11,
  F12,
  Z,
  Y,
  S,
  Delete,
  Control,
  Shift,
  Plus,
  Minus
};

struct KeyEvent {
  Key key;
  bool down;
};
// An on-screen control ("gas", "brake") held or released directly (the automation driver's way).
struct ControlEvent {
  std::string name;
  bool down;
};
// Mouse or finger, in window pixels. Mouse is id 0; fingers have their own ids.
struct PointerEvent {
  enum class Phase : std::uint8_t { Down, Move, Up };
  std::int64_t id;
  Phase phase;
  Vec2 position;
};
// A gamepad button (SDL game controller layout), or a trigger pulled past its threshold. Several
// pads count as one: a button is held while any pad holds it.
enum class PadButton : std::uint8_t { A, B, X, Y, Back, Start, Up, Down, Left, Right, LeftTrigger, RightTrigger };
struct PadEvent {
  PadButton button;
  bool down;
};
// The mouse wheel turned by `steps` notches (positive: away from the player) with the mouse at
// `position`, in window pixels.
struct WheelEvent {
  float steps;
  Vec2 position;
};
// Text typed on the keyboard, as the system's input method composed it (UTF-8: a letter, a word of
// Chinese).
struct TextEvent {
  std::string text;
};
// A message from the host application.
struct HostMessage {
  std::string text;
};
// A click delivered straight to a button (the automation driver's `click`).
struct ClickEvent {
  std::string path;
};

using InputEvent =
    std::variant<KeyEvent, ControlEvent, PointerEvent, HostMessage, ClickEvent, PadEvent, WheelEvent, TextEvent>;

struct Pointer {
  std::int64_t id;
  Vec2 position;
  bool pressedThisFrame;
};

// What is held down between frames. A replay puts back the held state its run began with.
struct HeldInput {
  std::set<Key> keys;
  std::set<std::string> controls;  // held by the driver (pointer-held ones follow the pointers)
  std::vector<Pointer> pointers;
  std::set<PadButton> pads;
};

class Input {
 public:
  // Queues an event for the start of the next frame. While outside events are held back (a replay is
  // feeding the game), they wait aside instead.
  void push(InputEvent event) {
    trackDevices(event);
    if (holdingExternal_)
      heldBack_.push_back(std::move(event));
    else
      queue_.push_back(std::move(event));
  }
  // A replay's own events: queued even while outside events are held back.
  void pushReplayed(InputEvent event) { queue_.push_back(std::move(event)); }
  // Starts or stops holding back outside events (the window's, the host's). Stopping returns what
  // was held back, oldest first.
  void holdExternal(bool hold) { holdingExternal_ = hold; }
  bool holdingExternal() const { return holdingExternal_; }
  std::vector<InputEvent> takeHeldBack() { return std::exchange(heldBack_, {}); }

  HeldInput held() const { return {keys_, driverControls_, pointers_, pads_}; }
  // Puts keys, driver controls, pointers and pad buttons in exactly this held state (nothing counts as pressed).
  void restoreHeld(const HeldInput& held);
  // Lets go of everything held, for a new screen (a scene load, the end of watching a replay). What
  // the real devices still hold stays out of the game until it is released: a press acts only on the
  // screen where it was made, and a pedal held on one screen never drives the next.
  void endHeld();

  // A pad's Back button plays the Escape key's role, as Back does on every console and phone.
  bool keyHeld(Key key) const { return keys_.count(key) != 0 || (key == Key::Escape && padHeld(PadButton::Back)); }
  bool keyPressedThisFrame(Key key) const {
    if (consumed_.count(key)) return false;
    return pressed_.count(key) != 0 || (key == Key::Escape && padPressed_.count(PadButton::Back) != 0);
  }
  // Takes this frame's press of a key away from everyone who reads it later in the frame (the menu
  // focus uses Escape to close a panel, so the level must not also see it as "pause").
  void consumePress(Key key) { consumed_.insert(key); }

  bool padHeld(PadButton button) const { return pads_.count(button) != 0; }
  bool padPressedThisFrame(PadButton button) const { return padPressed_.count(button) != 0; }
  // Held by the driver, or by a pointer over the control's on-screen button.
  bool controlHeld(const std::string& name) const {
    return driverControls_.count(name) != 0 || pointerControls_.count(name) != 0;
  }
  // The UI reports each frame which controls are under a pointer.
  void setPointerControls(std::set<std::string> held) { pointerControls_ = std::move(held); }

  const std::vector<Pointer>& pointers() const { return pointers_; }
  // Pointer transitions of this frame, in order.
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
  const std::vector<ClickEvent>& clicks() const { return clicks_; }
  // Wheel turns of this frame, in order.
  const std::vector<WheelEvent>& wheelEvents() const { return wheelEvents_; }
  // The text typed this frame.
  const std::string& typedText() const { return typed_; }

  // Watches every event as it is applied (a recorder hooks in here).
  void setObserver(std::function<void(std::uint64_t frame, const InputEvent&)> observer) {
    observer_ = std::move(observer);
  }

  // Applies the queued events; host messages are handed to onHost in order.
  void beginFrame(std::uint64_t frame, const std::function<void(const std::string&)>& onHost);

 private:
  // Keeps what the devices outside (window, pad, driver) hold, whoever the game is listening to.
  void trackDevices(const InputEvent& event);
  // False for an event of a key, pad button or pointer that was held when the held state ended; its
  // release lets the next press through.
  bool admit(const InputEvent& event);

  std::vector<InputEvent> queue_;
  std::set<Key> keys_;
  std::set<Key> pressed_;
  std::set<Key> consumed_;
  std::set<PadButton> pads_;
  std::set<PadButton> padPressed_;
  std::set<std::string> driverControls_;
  std::set<std::string> pointerControls_;
  std::vector<Pointer> pointers_;
  std::vector<PointerEvent> pointerEvents_;
  std::vector<ClickEvent> clicks_;
  std::vector<WheelEvent> wheelEvents_;
  std::string typed_;
  std::function<void(std::uint64_t, const InputEvent&)> observer_;
  bool holdingExternal_ = false;
  std::set<Key> deviceKeys_;
  std::set<PadButton> devicePads_;
  std::set<std::int64_t> devicePointers_;
  std::set<Key> endedKeys_;
  std::set<PadButton> endedPads_;
  std::set<std::int64_t> endedPointers_;
  std::vector<InputEvent> heldBack_;
};

}  // namespace engine
