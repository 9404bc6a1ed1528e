/*
 * Reads and writes camera targets in content, and moves a camera towards the weighted mean of the
 * objects it follows. Each follow() step advances the influence blends, drops targets that are
 * gone or faded out, derives the lead from how far the mean moved since the last step, and hands a
 * damped position to place(). The list followed_ is shared by all of this. Adding or dropping an
 * entry clears haveLastGoal_, because the jump this causes in the mean would otherwise be read as
 * speed and throw the lead forward.
 */
#include "platform/fx/camera_follow.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"

namespace engine {

namespace {
// The share of a gap closed in `seconds` by a smoothing of time constant `tau` (frame-rate independent).
float closing(float seconds, float tau) {
  // With tau 0.2 a step of 0.2 s closes 1 - e^-1, about 0.63 of the gap; two steps of 0.1 s close
  // the same share. A tau of 0 closes it at once and avoids the division.
  return tau > 0 ? 1 - std::exp(-seconds / tau) : 1.0f;
}

const char* const kTargetKeys[] = {"target", "horizontal", "vertical", "duration", "offset"};
}  // namespace

Result<void> FieldCodec<CameraTargetSpec>::read(const json& j, CameraTargetSpec& out, BuildContext& ctx) {
  if (!j.is_object() || !j.contains("target")) return wrongKind(kind(), j);
  // A misspelt key is an error here; otherwise the default would silently stay in force.
  for (auto& [key, value] : j.items())
    if (std::find(std::begin(kTargetKeys), std::end(kTargetKeys), key) == std::end(kTargetKeys))
      return fail("unknown key \"" + key + "\" in a camera target");
  // An absent key leaves v untouched, so the default already in the spec stands.
  auto number = [&](const char* key, float& v) -> Result<void> {
    if (!j.contains(key)) return {};
    if (auto r = FieldCodec<float>::read(j[key], v, ctx); !r) return fail(std::string("\"") + key + "\": " + r.error());
    return {};
  };
  if (auto r = number("horizontal", out.horizontal); !r) return r;
  if (auto r = number("vertical", out.vertical); !r) return r;
  if (auto r = number("duration", out.duration); !r) return r;
  if (out.horizontal < 0 || out.vertical < 0) return fail("a camera target's influences must be 0 or more");
  if (out.duration < 0) return fail("a camera target's duration must be 0 or more");
  if (j.contains("offset"))
    if (auto r = FieldCodec<Vec2>::read(j["offset"], out.offset, ctx); !r) return fail("\"offset\": " + r.error());
  // The path is linked once every object of the file exists; out stays put (its vector is sized first).
  if (auto r = FieldCodec<ObjectRef>::read(j["target"], out.target, ctx); !r) return fail("\"target\": " + r.error());
  return {};
}

json FieldCodec<CameraTargetSpec>::write(const CameraTargetSpec& v) {
  return {{"target", FieldCodec<ObjectRef>::write(v.target)},
          {"horizontal", v.horizontal},
          {"vertical", v.vertical},
          {"duration", v.duration},
          {"offset", FieldCodec<Vec2>::write(v.offset)}};
}

Vec2 CameraFollow::Followed::influence() const {
  // Also keeps the division below away from a zero duration. A blend from 0 to 1 over 2 s gives
  // 0.25 after 0.5 s.
  if (duration <= 0 || elapsed >= duration) return to;
  const float t = elapsed / duration;
  return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)};
}

void CameraFollow::addTarget(ObjectRef target, float horizontalInfluence, float verticalInfluence, float duration,
                             Vec2 targetOffset) {
  if (!target) return;
  const Vec2 goal{std::max(horizontalInfluence, 0.0f), std::max(verticalInfluence, 0.0f)};
  // An infinite or NaN duration counts as no transition; elapsed could never catch up with it.
  const float blend = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
  for (auto& f : followed_)
    if (f.object == target) {
      // influence() reads from, to, duration and elapsed, so it must be taken before they are
      // overwritten. A target halfway from 0 to 1 restarts from 0.5, without a jump.
      f.from = f.influence();
      f.to = goal;
      f.duration = blend;
      f.elapsed = 0;
      f.offset = targetOffset;
      // Rescues a target that was fading out; follow() would otherwise erase it at the end of the
      // new blend.
      f.leaving = false;
      return;
    }
  const bool wasEmpty = followed_.empty();
  followed_.push_back({target, Vec2{0, 0}, goal, blend, 0, targetOffset, false});
  haveLastGoal_ = false;
  // With a blend the new target's influence is still 0 here, so there would be nothing to snap to.
  if (wasEmpty && blend == 0 && snapToFirstTarget) snapToTargets();
}

void CameraFollow::removeTarget(ObjectRef target, float duration) {
  for (auto it = followed_.begin(); it != followed_.end(); ++it) {
    if (!(it->object == target)) continue;
    // Written as a negation so that a NaN duration also removes the target at once.
    if (!(duration > 0)) {
      // The erase invalidates the iterator, which the return below makes harmless. One match is
      // enough, since addTarget() keeps a single entry per object.
      followed_.erase(it);
      haveLastGoal_ = false;
    } else {
      it->from = it->influence();
      it->to = {0, 0};
      it->duration = duration;
      it->elapsed = 0;
      // The entry stays in followed_ while it fades, so follows() and targetCount() still include
      // it until follow() erases it.
      it->leaving = true;
    }
    return;
  }
}

void CameraFollow::removeAllTargets() {
  followed_.clear();
  haveLastGoal_ = false;
}

bool CameraFollow::follows(ObjectRef target) const {
  return std::any_of(followed_.begin(), followed_.end(), [&](const Followed& f) { return f.object == target; });
}

Vec2 CameraFollow::influenceOf(ObjectRef target) const {
  for (auto& f : followed_)
    if (f.object == target) return f.influence();
  return {0, 0};
}

GameObject& CameraFollow::rig() const {
  if (auto* camera = gameObject().getComponentInParent<Camera>()) return camera->gameObject();
  return gameObject();
}

// Weighted targets on each axis: (mean of the targets, total weight).
Vec2 CameraFollow::weightedAim(Vec2 cameraAt) const {
  Vec2 sum, weight;
  for (auto& f : followed_) {
    GameObject* o = f.object.get();
    // aim() can be called between steps, before follow() has erased a target whose object is gone.
    if (!o) continue;
    const Vec2 w = f.influence();
    const Vec2 p = o->position().xy() + f.offset;
    sum += Vec2{p.x * w.x, p.y * w.y};
    weight += w;
  }
  auto axis = [](float at, float s, float w, float extra) {
    // With no weight the axis stays put, and neither offset nor lead moves it.
    if (w <= 0) return at;
    const float mean = s / w + extra;
    // Targets at 0 and 10 with weights 1 and 3 have the mean 7.5 and are aimed at fully. A single
    // target at 10 with weight 0.5 takes a camera at 0 to 5; from 5 the next aim is 7.5, so low
    // weights slow the approach.
    return at + std::min(w, 1.0f) * (mean - at);
  };
  return {axis(cameraAt.x, sum.x, weight.x, offset.x + lead_.x), axis(cameraAt.y, sum.y, weight.y, offset.y + lead_.y)};
}

Vec2 CameraFollow::aim() const {
  return weightedAim(rig().position().xy());
}

void CameraFollow::place(Vec2 at) {
  if (useBounds) {
    // The bounds are put in order first because std::clamp is undefined when its low end exceeds
    // its high end.
    at.x = std::clamp(at.x, std::min(boundsMin.x, boundsMax.x), std::max(boundsMin.x, boundsMax.x));
    at.y = std::clamp(at.y, std::min(boundsMin.y, boundsMax.y), std::max(boundsMin.y, boundsMax.y));
  }
  GameObject& r = rig();
  r.setPosition({at, r.position().z});
}

void CameraFollow::snapToTargets() {
  // Must precede aim(), which adds the lead to its result.
  lead_ = {0, 0};
  haveLastGoal_ = false;
  place(aim());
}

void CameraFollow::start() {
  // With several untransitioned targets only the first can snap the camera; the list is no longer
  // empty for the others, and damping covers the rest.
  for (auto& t : targets) addTarget(t.target, t.horizontal, t.vertical, t.duration, t.offset);
}

void CameraFollow::lateUpdate() {
  follow(engine().time().deltaTime);
}

void CameraFollow::follow(float seconds) {
  // A zero step would divide by zero in the velocity below.
  if (!std::isfinite(seconds) || seconds <= 0) return;

  for (auto& f : followed_) f.elapsed += seconds;
  const auto before = followed_.size();
  // Removes dead references before the loop below dereferences them. A leaving target goes when
  // its blend has reached zero.
  std::erase_if(followed_, [](const Followed& f) { return !f.object || (f.leaving && f.elapsed >= f.duration); });
  if (followed_.size() != before) haveLastGoal_ = false;

  // The lead comes from how fast the targets' weighted mean moves.
  Vec2 sum, weight;
  // This mean leaves out offset and lead; including the lead would make it feed on itself.
  for (auto& f : followed_) {
    const Vec2 w = f.influence();
    const Vec2 p = f.object->position().xy() + f.offset;
    sum += Vec2{p.x * w.x, p.y * w.y};
    weight += w;
  }
  const Vec2 mean{weight.x > 0 ? sum.x / weight.x : 0, weight.y > 0 ? sum.y / weight.y : 0};
  Vec2 wantedLead;
  // A mean moving 0.1 units in 0.02 s has speed 5, which with a lookAheadTime of 0.3 wants a lead
  // of 1.5. An axis without weight wants none, as its mean is only a placeholder 0.
  if (haveLastGoal_ && lookAheadTime > 0) {
    const Vec2 velocity = (mean - lastGoal_) / seconds;
    const Vec2 cap{std::fabs(maxLookAhead.x), std::fabs(maxLookAhead.y)};
    wantedLead = {weight.x > 0 ? std::clamp(velocity.x * lookAheadTime, -cap.x, cap.x) : 0,
                  weight.y > 0 ? std::clamp(velocity.y * lookAheadTime, -cap.y, cap.y) : 0};
  }
  lastGoal_ = mean;
  haveLastGoal_ = !followed_.empty();
  lead_ += (wantedLead - lead_) * closing(seconds, lookAheadDamping);

  const Vec2 at = rig().position().xy();
  const Vec2 goal = weightedAim(at);
  place({at.x + (goal.x - at.x) * closing(seconds, damping.x), at.y + (goal.y - at.y) * closing(seconds, damping.y)});
}

}  // namespace engine
