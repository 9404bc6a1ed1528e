/*
 * Makes the effect components known to a registry, tying each content key to a member and some
 * names to methods. Each component also gets a check of its values as a whole, which covers limits
 * a single field cannot know, such as a burst that has to fall within the duration. The checks
 * stop at the first problem and name the content key and, for most limits, the value found.
 */
#include "platform/fx/register.hpp"

#include <algorithm>
#include <string>

#include "platform/fx/animator.hpp"
#include "platform/fx/camera_follow.hpp"
#include "platform/fx/particle_system.hpp"

namespace engine {

namespace {

std::string number(float v) {
  // std::to_string writes six decimals: 0.25 comes as 0.250000 and is cut to 0.25. For 100 the
  // stripping stops at the point, so its own zeros survive, and the point goes next. Values that
  // round to zero at six decimals print as 0.
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// A value of a field and the least it may be.
struct Floor {
  const char* field;
  float value;
  float least;
};

// N is deduced from the array, so a table can grow without a separate count.
template <std::size_t N>
Result<void> checkFloors(const Floor (&floors)[N]) {
  // The comparison is negated so that NaN fails as well; a plain less-than test would let it
  // through.
  for (const Floor& f : floors)
    if (!(f.value >= f.least))
      return fail(std::string("\"") + f.field + "\" must be " + number(f.least) + " or more, got " + number(f.value));
  return {};
}

Result<void> checkParticles(const ParticleSystem& p) {
  if (!(p.duration > 0)) return fail("\"duration\" must be more than 0 seconds, got " + number(p.duration));
  // emit() would otherwise raise such a lifetime to 0.001 s, and the particles would vanish almost
  // at once.
  if (!(p.startLifetime.min > 0))
    return fail("\"startLifetime\" must be more than 0 seconds, got " + number(p.startLifetime.min));
  // For startSize the low end of the range is tested, since that is the end that can fall below
  // zero first.
  const Floor floors[] = {
      {"startSize", p.startSize.min, 0}, {"drag", p.drag, 0},     {"rateOverTime", p.rateOverTime, 0},
      {"radius", p.radius, 0},           {"spread", p.spread, 0}, {"streakLength", p.streakLength, 0}};
  if (auto r = checkFloors(floors); !r) return r;
  // The lower limit was tested with the floors above; emit() clamps to the same range.
  if (p.spread > 360) return fail("\"spread\" must be from 0 to 360 degrees, got " + number(p.spread));
  // With a limit of 0 emit() could never add a particle.
  if (p.maxParticles < 1 || p.maxParticles > 100000)
    return fail("\"maxParticles\" must be from 1 to 100000, got " + std::to_string(p.maxParticles));
  // Mirrors advance(), which fires a burst only when its time is strictly less than the cycle's
  // length. With a duration of 0.3 a burst at 0.3 is refused, even when looping, while one at 0.29
  // passes.
  for (std::size_t i = 0; i < p.bursts.size(); ++i)
    if (p.bursts[i].time >= p.duration)
      return fail("burst " + std::to_string(i) + " at " + number(p.bursts[i].time) + " s never fires: a play lasts " +
                  number(p.duration) + " s (\"duration\")");
  return {};
}

Result<void> checkCamera(const CameraFollow& c) {
  // Testing the smaller of the two axes covers both with one entry. A damping of [0.2, -0.1] is
  // reported as -0.1, without saying which axis it was.
  const Floor floors[] = {{"damping", std::min(c.damping.x, c.damping.y), 0},
                          {"lookAheadTime", c.lookAheadTime, 0},
                          {"lookAheadDamping", c.lookAheadDamping, 0},
                          {"maxLookAhead", std::min(c.maxLookAhead.x, c.maxLookAhead.y), 0}};
  if (auto r = checkFloors(floors); !r) return r;
  // The bounds are compared only when they are in use. Equal values pass and pin the camera on
  // that axis. place() would accept swapped corners by reordering them, so this test is what
  // reports them.
  if (c.useBounds && (c.boundsMin.x > c.boundsMax.x || c.boundsMin.y > c.boundsMax.y))
    return fail("\"boundsMin\" must be below and left of \"boundsMax\"");
  return {};
}

}  // namespace

void registerFxComponents(ComponentRegistry& registry) {
  // The strings are the keys that content uses, so changing one breaks existing content, while a
  // member can be renamed freely. The two may differ: "sortingOrder" sets order, because
  // sortingOrder() is already a method of the class.
  registry.add<ParticleSystem>("ParticleSystem")
      .field("duration", &ParticleSystem::duration)
      .field("looping", &ParticleSystem::looping)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startRotation", &ParticleSystem::startRotation)
      .field("spin", &ParticleSystem::spin)
      .field("startColor", &ParticleSystem::startColor)
      .field("sizeOverLife", &ParticleSystem::sizeOverLife)
      .field("colorOverLife", &ParticleSystem::colorOverLife)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("drag", &ParticleSystem::drag)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("rateOverTime", &ParticleSystem::rateOverTime)
      .field("bursts", &ParticleSystem::bursts)
      .field("shape", &ParticleSystem::shape)
      .field("radius", &ParticleSystem::radius)
      .field("direction", &ParticleSystem::direction)
      .field("spread", &ParticleSystem::spread)
      .field("drawAs", &ParticleSystem::drawAs)
      .field("streakLength", &ParticleSystem::streakLength)
      .field("sortingOrder", &ParticleSystem::order)
      .field("stopAction", &ParticleSystem::stopAction)
      .method("play", &ParticleSystem::play)
      .method("stop", &ParticleSystem::stop)
      .method("clear", &ParticleSystem::clear)
      .check(checkParticles);

  // Only methods without parameters are registered here; addTarget() and removeTarget() take
  // arguments and remain for code to call.
  registry.add<CameraFollow>("CameraFollow")
      .field("damping", &CameraFollow::damping)
      .field("lookAheadTime", &CameraFollow::lookAheadTime)
      .field("maxLookAhead", &CameraFollow::maxLookAhead)
      .field("lookAheadDamping", &CameraFollow::lookAheadDamping)
      .field("offset", &CameraFollow::offset)
      .field("useBounds", &CameraFollow::useBounds)
      .field("boundsMin", &CameraFollow::boundsMin)
      .field("boundsMax", &CameraFollow::boundsMax)
      .field("snapToFirstTarget", &CameraFollow::snapToFirstTarget)
      .field("targets", &CameraFollow::targets)
      .method("snapToTargets", &CameraFollow::snapToTargets)
      .method("removeAllTargets", &CameraFollow::removeAllTargets)
      .check(checkCamera);

  // The rules for states live in the component itself; the lambda only passes on the result of
  // validate().
  registry.add<Animator>("Animator")
      .field("states", &Animator::states)
      .field("defaultState", &Animator::defaultState)
      .field("updateMode", &Animator::updateMode)
      .method("rebind", &Animator::rebind)
      .check([](const Animator& a) { return a.validate(); });
}

}  // namespace engine
