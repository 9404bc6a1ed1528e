/*
 * Simulates a particle effect in game time and draws it. advance() first ages, moves and removes
 * the particles in flight, then walks the emission timeline over the same span and calls emit()
 * for the steady rate and the bursts. play() resets that timeline, while stop() or the end of a
 * non-looping play sets playedOut_. lateUpdate() then waits until no particle is left before it
 * applies the stop action. Drawing only reads the particles and depends on the registration made
 * in onEnable() and undone in onDisable().
 */
#include "platform/fx/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/render_system.hpp"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;         // the world's pull, units per second squared
constexpr float kMinDuration = 1e-3f;     // a zero duration would make a loop spin for ever
constexpr int kMaxCyclesPerStep = 64;     // a long frame with a tiny looping duration
constexpr float kSmallestPixels = 0.35f;  // particles smaller than this are not drawn
}  // namespace

Result<void> FieldCodec<ParticleBurst>::read(const json& j, ParticleBurst& out, BuildContext& ctx) {
  if (!j.is_object()) return wrongKind(kind(), j);
  for (auto& [key, value] : j.items())
    if (key != "time" && key != "count") return fail("unknown key \"" + key + "\" in a burst");
  if (!j.contains("count")) return fail("a burst needs a \"count\"");
  // Filled in locally so that out stays unchanged when any part of the burst is refused.
  ParticleBurst b;
  if (j.contains("time"))
    if (auto r = FieldCodec<float>::read(j["time"], b.time, ctx); !r) return fail("the burst's time: " + r.error());
  if (auto r = FieldCodec<int>::read(j["count"], b.count, ctx); !r) return fail("the burst's count: " + r.error());
  // The default time is 0, so a negative one must have come from the content and j["time"] exists.
  if (b.time < 0) return fail("a burst's time must be 0 or more, got " + j["time"].dump());
  if (b.count < 0) return fail("a burst's count must be 0 or more, got " + j["count"].dump());
  out = b;
  return {};
}

void ParticleSystem::play() {
  // A restart needs stop() first. Particles left from an earlier play are kept and go on flying.
  if (playing_) return;
  playing_ = true;
  playedOut_ = false;
  elapsed_ = 0;
  emitCarry_ = 0;
  emitted_ = 0;
  burstFired_.assign(bursts.size(), false);
}

void ParticleSystem::stop() {
  if (!playing_) return;
  playing_ = false;
  // Lets lateUpdate() apply the stop action, but only after the last particle has died.
  playedOut_ = true;
}

void ParticleSystem::clear() {
  particles_.clear();
}

void ParticleSystem::onEnable() {
  if (auto* rs = engine().system<RenderSystem>()) {
    rs->addWorld(this);
    // Remembered so that onDisable() unregisters from the same system it registered with.
    registeredWith_ = rs;
  }
  // Disabling does not end a play, so an object disabled midway resumes where it was; play()
  // returns early then.
  if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
  if (registeredWith_) registeredWith_->removeWorld(this);
  registeredWith_ = nullptr;
}

void ParticleSystem::lateUpdate() {
  // Advancing first lets the stop action follow in the same frame in which the last particle dies.
  advance(engine().time().deltaTime);
  if (playedOut_ && !isAlive()) applyStopAction();
}

float ParticleSystem::sortingDepth() const {
  return gameObject().position().z;
}

void ParticleSystem::emit(int count) {
  if (count <= 0) return;
  Random& random = engine().random();
  const GameObject& object = gameObject();
  const Vec2 origin = object.position().xy();
  const float baseAngle = direction + object.rotation();
  const Vec2 scale = object.lossyScale();
  // Particles beyond maxParticles are dropped, not postponed: a burst of 50 with 180 of 200 in
  // flight adds 20.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.position = origin;
    if (shape == EmitShape::Circle && radius > 0) {
      // Uniform over the disc: the square root keeps the middle from crowding.
      const float r = radius * std::sqrt(random.rangeFloat(0, 1));
      const float a = random.rangeFloat(0, 360);
      const Vec2 local = rotateDeg({r, 0}, a);
      p.position = origin + Vec2{local.x * scale.x, local.y * scale.y};
    }
    // A spread of 120 around direction 90 gives angles from 30 to 150 degrees, turned with the
    // object.
    const float half = std::clamp(spread, 0.0f, 360.0f) / 2;
    const float angle = half > 0 ? baseAngle + random.rangeFloat(-half, half) : baseAngle;
    // The order of these random draws is part of the result: swapping them changes what a replayed
    // run shows.
    p.velocity = rotateDeg({startSpeed.pick(random), 0}, angle);
    // The floor keeps the division by lifetime in drawWorld() defined.
    p.lifetime = std::max(startLifetime.pick(random), 1e-3f);
    p.size = std::max(startSize.pick(random), 0.0f);
    p.rotation = startRotation.pick(random);
    p.spin = spin.pick(random);
    p.color = startColor.pick(random);
    particles_.push_back(p);
    ++emitted_;
  }
}

void ParticleSystem::advance(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return;

  // Age and move the particles in flight.
  const float fall = kGravity * gravityModifier * seconds;
  // Exponential decay does not depend on the frame rate: drag 1 leaves about 37% of the speed
  // after one second, however it is divided into steps.
  const float keep = drag > 0 ? std::exp(-drag * seconds) : 1.0f;
  for (auto& p : particles_) {
    p.age += seconds;
    p.velocity.y -= fall;
    p.velocity = p.velocity * keep;
    p.position += p.velocity * seconds;
    p.rotation += p.spin * seconds;
  }
  // Done before emission, so dead particles free their places under maxParticles, and new ones are
  // first moved in the next step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  const float length = std::max(duration, kMinDuration);
  // Content or code may have changed the list since play(); flags already set are kept, and added
  // bursts start unfired.
  if (burstFired_.size() != bursts.size()) burstFired_.resize(bursts.size(), false);
  float from = elapsed_;
  float to = elapsed_ + seconds;
  // Each pass covers the part of the span inside one cycle. With length 1, elapsed 0.9 and a step
  // of 0.3, the first pass emits for 0.9 to 1.0 and the second for 0 to 0.2.
  for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
    const float end = std::min(to, length);
    // The fraction is carried over, or low rates would never emit: at 10 per second and 0.016 s
    // steps the carry grows by 0.16, and the seventh step reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += std::max(rateOverTime, 0.0f) * (end - from);
    const int byRate = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(byRate);
    emit(byRate);
    for (std::size_t i = 0; i < bursts.size(); ++i)
      if (!burstFired_[i] && bursts[i].time < length && bursts[i].time <= end) {
        // Marked so that later steps of the same cycle do not fire it again.
        burstFired_[i] = true;
        emit(bursts[i].count);
      }
    if (to < length) {
      elapsed_ = to;
      return;
    }
    if (!looping) {
      elapsed_ = length;
      playing_ = false;
      playedOut_ = true;
      return;
    }
    // The next cycle starts where this one ended.
    to -= length;
    from = 0;
    burstFired_.assign(bursts.size(), false);
  }
  // Reached only when the cycle limit ran out before the span did; the time left over is
  // discarded.
  elapsed_ = std::min(to, length);
}

bool ParticleSystem::subtreeAlive() const {
  std::vector<ParticleSystem*> systems;
  gameObject().getComponentsInChildren<ParticleSystem>(systems, true);
  return std::any_of(systems.begin(), systems.end(), [](const ParticleSystem* s) { return s->isAlive(); });
}

void ParticleSystem::applyStopAction() {
  // While a child system is alive playedOut_ stays set, so lateUpdate() tries again next frame.
  if (stopAction == ParticleStopAction::None || subtreeAlive()) return;
  // Makes the action run once per play; an object re-enabled without playing would otherwise be
  // disabled again.
  playedOut_ = false;
  if (stopAction == ParticleStopAction::Destroy)
    engine().destroy(gameObject());
  else
    gameObject().setActive(false);
}

void ParticleSystem::drawWorld(Renderer& renderer, const WorldView& view) {
  const float ppu = view.pixelsPerUnit();
  for (const auto& p : particles_) {
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const Color color = p.color * colorOverLife.evaluate(life);
    if (color.a <= 0.004f) continue;
    // From here on the size is in pixels. A negative curve value counts as 0 and the particle is
    // skipped below.
    const float diameter = p.size * std::max(sizeOverLife.evaluate(life), 0.0f) * ppu;
    if (diameter < kSmallestPixels) continue;
    const Vec2 at = view.toScreen(p.position);
    switch (drawAs) {
      case ParticleLook::Circle:
        renderer.fillCircle(at, diameter / 2, color);
        break;
      case ParticleLook::Square: {
        // Screen y points down, so a counter-clockwise world turn is clockwise on screen.
        const float h = diameter / 2;
        const Vec2 corners[4] = {at + rotateDeg({-h, -h}, -p.rotation), at + rotateDeg({h, -h}, -p.rotation),
                                 at + rotateDeg({h, h}, -p.rotation), at + rotateDeg({-h, h}, -p.rotation)};
        renderer.fillPolygon(corners, color);
        break;
      }
      case ParticleLook::Streak: {
        // At 5 units per second and a streakLength of 0.04 the tail lies 0.2 units behind; it
        // shortens as the particle slows.
        const Vec2 tail = view.toScreen(p.position - p.velocity * streakLength);
        const Vec2 line[2] = {tail, at};
        // A streak shorter than half its width is drawn as a dot, which also covers a particle at
        // rest, whose line would have no direction.
        if ((at - tail).length() < diameter / 2)
          renderer.fillCircle(at, diameter / 2, color);
        else
          renderer.drawPolyline(line, diameter, color);
        break;
      }
    }
  }
}

}  // namespace engine
