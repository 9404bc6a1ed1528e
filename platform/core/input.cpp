/*
 * Queued events become the state that game code reads during a frame, held sets that persist and
 * per-frame lists that are rebuilt. An event is noted in the device sets when it is pushed, then
 * waits until beginFrame passes it through admit, the observer and its own branch, in that order.
 * endHeld copies the device sets into the ended sets, and admit drops events of those keys,
 * buttons and pointers until they are released.
 */
#include "platform/core/input.hpp"

#include <algorithm>

namespace engine {

// Leaves the device sets and the queue alone, so what the real devices hold is still known when
// the restored state ends.
void Input::restoreHeld(const HeldInput& held) {
  keys_ = held.keys;
  driverControls_ = held.controls;
  pointers_ = held.pointers;
  pads_ = held.pads;
  for (auto& p : pointers_) p.pressedThisFrame = false;
  pressed_.clear();
  padPressed_.clear();
  pointerEvents_.clear();
  clicks_.clear();
  wheelEvents_.clear();
  typed_.clear();
  // The replayed run's devices: nothing of the player's is waiting for a release in it.
  endedKeys_.clear();
  endedPads_.clear();
  endedPointers_.clear();
}

void Input::endHeld() {
  keys_.clear();
  pads_.clear();
  driverControls_.clear();
  pointerControls_.clear();
  pointers_.clear();
  pressed_.clear();
  padPressed_.clear();
  pointerEvents_.clear();
  clicks_.clear();
  wheelEvents_.clear();
  typed_.clear();
  // Taken from the device sets, not keys_: replayed events bypass trackDevices, so keys_ may hold
  // a replay's keys instead of the player's.
  endedKeys_ = deviceKeys_;
  endedPads_ = devicePads_;
  endedPointers_ = devicePointers_;
}

void Input::trackDevices(const InputEvent& event) {
  if (auto* k = std::get_if<KeyEvent>(&event)) {
    if (k->down)
      deviceKeys_.insert(k->key);
    else
      deviceKeys_.erase(k->key);
  } else if (auto* pad = std::get_if<PadEvent>(&event)) {
    if (pad->down)
      devicePads_.insert(pad->button);
    else
      devicePads_.erase(pad->button);
  } else if (auto* p = std::get_if<PointerEvent>(&event)) {
    if (p->phase == PointerEvent::Phase::Down)
      devicePointers_.insert(p->id);
    else if (p->phase == PointerEvent::Phase::Up)
      devicePointers_.erase(p->id);
  }
}

bool Input::admit(const InputEvent& event) {
  if (auto* k = std::get_if<KeyEvent>(&event)) {
    if (!endedKeys_.count(k->key)) return true;
    // With Space held at endHeld, a repeated down is dropped, the up is dropped but clears the
    // entry, and the next down gets through.
    if (!k->down) endedKeys_.erase(k->key);
    return false;
  }
  if (auto* pad = std::get_if<PadEvent>(&event)) {
    if (!endedPads_.count(pad->button)) return true;
    if (!pad->down) endedPads_.erase(pad->button);
    return false;
  }
  if (auto* p = std::get_if<PointerEvent>(&event)) {
    if (!endedPointers_.count(p->id)) return true;
    if (p->phase == PointerEvent::Phase::Move) return false;
    // Up: the old press is over. Down: its release was lost; this is a new press.
    endedPointers_.erase(p->id);
    return p->phase == PointerEvent::Phase::Down;
  }
  return true;
}

void Input::beginFrame(std::uint64_t frame, const std::function<void(const std::string&)>& onHost) {
  pressed_.clear();
  consumed_.clear();
  padPressed_.clear();
  pointerEvents_.clear();
  clicks_.clear();
  wheelEvents_.clear();
  typed_.clear();
  for (auto& p : pointers_) p.pressedThisFrame = false;
  // Events queued by a handler while applying go to the next frame.
  std::vector<InputEvent> events;
  // Swapping also keeps this loop's iterators valid when a handler pushes to queue_.
  events.swap(queue_);
  for (auto& event : events) {
    // Left out of recordings too: a replay starts with nothing waiting for a release.
    if (!admit(event)) continue;
    // Runs before the event changes any state, so the observer still sees what was held before it.
    if (observer_) observer_(frame, event);
    if (auto* k = std::get_if<KeyEvent>(&event)) {
      if (k->down) {
        // A repeated down of a held key is no new press. A down and up in one frame leave the key
        // in pressed_ though no longer in keys_, so a quick tap still counts.
        if (keys_.insert(k->key).second) pressed_.insert(k->key);
      } else {
        keys_.erase(k->key);
      }
    } else if (auto* c = std::get_if<ControlEvent>(&event)) {
      if (c->down)
        driverControls_.insert(c->name);
      else
        driverControls_.erase(c->name);
    } else if (auto* p = std::get_if<PointerEvent>(&event)) {
      pointerEvents_.push_back(*p);
      auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& q) { return q.id == p->id; });
      if (p->phase == PointerEvent::Phase::Down) {
        if (it == pointers_.end())
          pointers_.push_back({p->id, p->position, true});
        else
          *it = {p->id, p->position, true};
      } else if (p->phase == PointerEvent::Phase::Move) {
        // A move without a tracked press, such as a hovering mouse, shows only in pointerEvents_.
        if (it != pointers_.end()) it->position = p->position;
      } else if (it != pointers_.end()) {
        pointers_.erase(it);
      }
    } else if (auto* h = std::get_if<HostMessage>(&event)) {
      if (onHost) onHost(h->text);
    } else if (auto* click = std::get_if<ClickEvent>(&event)) {
      clicks_.push_back(*click);
    } else if (auto* pad = std::get_if<PadEvent>(&event)) {
      if (pad->down) {
        if (pads_.insert(pad->button).second) padPressed_.insert(pad->button);
      } else {
        pads_.erase(pad->button);
      }
    } else if (auto* wheel = std::get_if<WheelEvent>(&event)) {
      wheelEvents_.push_back(*wheel);
    } else if (auto* typed = std::get_if<TextEvent>(&event)) {
      typed_ += typed->text;
    }
  }
}

}  // namespace engine
