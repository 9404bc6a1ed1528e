/*
 * Plays keyed animation states on an object and its descendants, as a state machine driven by
 * elapsed time and named triggers. bind() captures each target's position, scale and alpha, and
 * poses are computed from those values rather than the current ones, so repeated frames don't add
 * up. lateUpdate feeds advance, which takes at most one trigger, carries time_ through states that
 * have ended and calls applyPose. time_, posedAt_ and freshState_ belong together: enter() resets
 * them, and applyPose uses the last two to let an "active" key act once as time passes it.
 */
#include "platform/fx/animator.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/drawable.hpp"

namespace engine {

namespace {
// The raw pointer returned is for use at once; holder is what may be kept, since it reads as empty
// once the component is destroyed.
AlphaTarget* alphaTargetOf(const GameObject& object, Ref<Component>& holder) {
  for (auto& c : object.components())
    if (auto* a = dynamic_cast<AlphaTarget*>(c.get()); a && !c->destroyed()) {
      holder = Ref<Component>(c.get());
      return a;
    }
  holder = {};
  return nullptr;
}
}  // namespace

Result<void> Animator::validate() const {
  if (states.empty()) return fail("an Animator needs at least one state in \"states\"");
  std::set<std::string, std::less<>> names;
  // All names are gathered before any link is checked, so a state may lead to one listed after it.
  for (auto& s : states)
    if (!names.insert(s.name).second) return fail("two states are named \"" + s.name + "\"");
  auto known = [&](const std::string& name) { return names.count(name) > 0; };
  for (auto& s : states) {
    if (!s.next.empty() && !known(s.next))
      return fail("state \"" + s.name + "\": \"next\" names the unknown state \"" + s.next + "\"");
    for (auto& [trigger, to] : s.on)
      if (!known(to))
        return fail("state \"" + s.name + "\": the trigger \"" + trigger + "\" leads to the unknown state \"" + to +
                    "\"");
  }
  if (!defaultState.empty() && !known(defaultState))
    return fail("\"defaultState\" names the unknown state \"" + defaultState + "\"");
  return {};
}

std::string Animator::where() const {
  return "animator on \"" + gameObject().path() + "\"";
}

int Animator::findState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::defaultIndex() const {
  if (states.empty()) return -1;
  // A default name that matches nothing falls back to the first state.
  const int named = defaultState.empty() ? -1 : findState(defaultState);
  return named >= 0 ? named : 0;
}

const std::string& Animator::currentState() const {
  static const std::string none;
  return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[current_].name : none;
}

std::vector<std::string> Animator::triggerNames() const {
  std::vector<std::string> out;
  auto add = [&](const std::string& t) {
    if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  };
  for (auto& s : states) {
    for (auto& [trigger, to] : s.on) add(trigger);
    for (auto& t : s.enterOn) add(t);
  }
  return out;
}

void Animator::setTrigger(std::string_view name) {
  const auto known = triggerNames();
  if (std::find(known.begin(), known.end(), name) == known.end()) {
    Log::line(where() + ": no state reacts to the trigger \"" + std::string(name) + "\"; ignored");
    return;
  }
  // Setting a pending trigger again adds nothing; it waits until takeTrigger uses it or it is
  // cleared.
  if (!isTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) {
  std::erase(triggers_, name);
}

bool Animator::isTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::report(const std::string& message) {
  if (std::find(reported_.begin(), reported_.end(), message) != reported_.end()) return;
  reported_.push_back(message);
  Log::line(message);
}

// Fills trackBinding_ with one slot per track: an index into bindings_, or -1 for a target that
// wasn't found. Tracks with the same path share a binding, and one whose object still lives is not
// captured again, as that would record an already animated pose. Indices are kept instead of
// pointers because push_back can move the bindings; a vanished object's binding is replaced in its
// own place, so earlier indices stay right.
void Animator::bind() {
  trackBinding_.assign(states.size(), {});
  for (std::size_t s = 0; s < states.size(); ++s) {
    for (const auto& track : states[s].tracks) {
      auto it =
          std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.path == track.target; });
      if (it == bindings_.end() || !it->object) {
        // Not captured yet, or its object is gone: look the path up again.
        GameObject* o = track.target.empty() ? &gameObject() : gameObject().find(track.target);
        if (!o) {
          report(where() + ": state \"" + states[s].name + "\" animates \"" + track.target +
                 "\", which is not below the animator's object; that track does nothing");
          trackBinding_[s].push_back(-1);
          continue;
        }
        Binding b;
        b.path = track.target;
        b.object = ObjectRef(o);
        b.position = o->localPosition();
        b.scale = o->localScale();
        if (AlphaTarget* a = alphaTargetOf(*o, b.alphaTarget)) b.alpha = a->alpha();
        if (it == bindings_.end()) {
          bindings_.push_back(std::move(b));
          it = bindings_.end() - 1;
        } else {
          *it = std::move(b);
        }
      }
      // The alpha component can appear or be replaced after the object was captured, so it is
      // looked up separately.
      if (track.property == AnimatedProperty::Alpha && !it->alphaTarget.get()) {
        if (AlphaTarget* a = alphaTargetOf(*it->object, it->alphaTarget))
          it->alpha = a->alpha();
        else
          report(where() + ": state \"" + states[s].name + "\" fades " +
                 (track.target.empty() ? std::string("its own object") : "\"" + track.target + "\"") +
                 ", which has no component that takes an alpha; that track does nothing");
      }
      trackBinding_[s].push_back(static_cast<int>(it - bindings_.begin()));
    }
  }
  bound_ = true;
}

void Animator::ensureBound() {
  // A changed number of states calls for new slots; the current state plays on if its index still
  // exists.
  if (bound_ && trackBinding_.size() == states.size()) return;
  bind();
  if (current_ < 0 || current_ >= static_cast<int>(states.size())) enter(defaultIndex());
}

void Animator::enter(int index) {
  current_ = index;
  time_ = 0;
  posedAt_ = 0;
  freshState_ = true;
}

void Animator::restoreCaptured() {
  for (auto& b : bindings_) {
    GameObject* o = b.object.get();
    if (!o) continue;
    o->setLocalPosition(b.position);
    o->setLocalScale(b.scale);
    if (auto* c = b.alphaTarget.get())
      if (auto* a = dynamic_cast<AlphaTarget*>(c)) a->setAlpha(b.alpha);
  }
}

// Starts over from the captured pose. bind() runs first so that targets found only now are
// captured before restoreCaptured writes to them. Objects shown or hidden by "active" keys are not
// put back by the restore.
void Animator::rebind() {
  bind();
  restoreCaptured();
  triggers_.clear();
  enter(defaultIndex());
  if (current_ >= 0) applyPose(0);
}

bool Animator::play(std::string_view state) {
  ensureBound();
  const int index = findState(state);
  if (index < 0) return false;
  enter(index);
  applyPose(0);
  return true;
}

// Uses up one trigger at most, oldest first, but the current state's own "on" goes before any
// "enterOn". With "showII" and then "hide" pending in a state whose "on" lists only "hide", "hide"
// acts now and "showII" waits for a later call. A trigger that nothing answers yet stays pending.
bool Animator::takeTrigger() {
  for (auto it = triggers_.begin(); it != triggers_.end(); ++it)
    for (auto& [trigger, to] : states[current_].on)
      if (trigger == *it) {
        const int index = findState(to);
        triggers_.erase(it);
        if (index >= 0) enter(index);
        return true;
      }
  for (auto it = triggers_.begin(); it != triggers_.end(); ++it)
    for (std::size_t s = 0; s < states.size(); ++s)
      if (std::find(states[s].enterOn.begin(), states[s].enterOn.end(), *it) != states[s].enterOn.end()) {
        triggers_.erase(it);
        enter(static_cast<int>(s));
        return true;
      }
  return false;
}

void Animator::advance(float seconds) {
  ensureBound();
  if (current_ < 0) return;
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  takeTrigger();
  time_ += seconds;
  // A chain of states with no length could otherwise hand over for ever.
  for (std::size_t hops = 0; hops <= states.size(); ++hops) {
    const AnimatorState& state = states[current_];
    const float length = state.length();
    if (time_ < length) break;
    if (state.loop) {
      if (length <= 0) break;
      applyPose(length);  // the end of the cycle, so its last keys act
      // Whole cycles skipped in one step are dropped: at time 2.5 with length 1, play goes on at
      // 0.5.
      time_ = std::fmod(time_, length);
      posedAt_ = 0;
      // Lets keys at time 0 act again in the new cycle.
      freshState_ = true;
      break;
    }
    const int next = state.next.empty() ? -1 : findState(state.next);
    if (next < 0) {
      // Holds the last pose; later calls cover an empty stretch of time, so "active" keys don't
      // repeat.
      time_ = length;
      break;
    }
    // The ended state's last keys act before it is left, and the time beyond goes to the next one:
    // 0.35 against a length of 0.3 starts it at 0.05.
    applyPose(length);
    const float left = time_ - length;
    enter(next);
    time_ = left;
  }
  applyPose(time_);
}

void Animator::applyPose(float time) {
  const AnimatorState& state = states[current_];
  const auto& slots = trackBinding_[current_];
  for (std::size_t k = 0; k < state.tracks.size() && k < slots.size(); ++k) {
    if (slots[k] < 0) continue;
    Binding& b = bindings_[slots[k]];
    GameObject* o = b.object.get();
    if (!o) continue;
    const AnimationTrack& track = state.tracks[k];
    switch (track.property) {
      case AnimatedProperty::Scale: {
        const Vec2 f = track.sample(time);
        o->setLocalScale({b.scale.x * f.x, b.scale.y * f.y, b.scale.z});
        break;
      }
      case AnimatedProperty::Offset: {
        const Vec2 d = track.sample(time);
        o->setLocalPosition(b.position + Vec3{d.x, d.y, 0});
        break;
      }
      case AnimatedProperty::Alpha:
        if (auto* c = b.alphaTarget.get())
          if (auto* a = dynamic_cast<AlphaTarget*>(c)) a->setAlpha(track.sample(time).x);
        break;
      case AnimatedProperty::Active:
        // With posedAt_ at 0.25 and time at 0.35, a key at 0.3 acts now and not in the next call,
        // which looks only after 0.35. freshState_ includes the starting moment, so a key at 0
        // isn't missed.
        if (auto key = track.lastKeyPassed(posedAt_, time, freshState_)) {
          const bool show = track.keys[*key].value.x != 0;
          if (o->activeSelf() != show) o->setActive(show);
        }
        break;
    }
  }
  // Moved on only after the loop, so that all tracks look at the same stretch of time.
  posedAt_ = time;
  freshState_ = false;
}

void Animator::awake() {
  ensureBound();
}

void Animator::lateUpdate() {
  const FrameTime& t = engine().time();
  const float seconds = updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
  // On game time a pause gives 0 seconds, so triggers also stay pending until time runs again.
  if (seconds > 0) advance(seconds);
}

}  // namespace engine
