#include "game/autopilot/pedal_policy.hpp"

#include <algorithm>
#include <cmath>

namespace autopilot {

namespace {
float wrap(float degrees) {
  float d = std::fmod(degrees + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}
}  // namespace

const char* pedalName(Pedal p) {
  switch (p) {
    case Pedal::Gas:
      return "gas";
    case Pedal::Brake:
      return "brake";
    case Pedal::None:
      break;
  }
  return "none";
}

void PedalPolicy::reset() {
  last_ = Pedal::None;
  airTime_ = stallTime_ = backingUp_ = coolDown_ = 0;
}

Pedal PedalPolicy::decide(const VehicleReading& r, float dt) {
  const bool touching = r.backWheelOnGround || r.frontWheelOnGround;
  airTime_ = touching ? 0 : airTime_ + dt;
  if (s_.gasOnly) return last_ = Pedal::Gas;
  // A wheel that leaves the ground for a moment over a bump is not a jump.
  last_ = airborne() ? inAir(r) : onGround(r, dt);
  return last_;
}

Pedal PedalPolicy::onGround(const VehicleReading& r, float dt) {
  if (backingUp_ > 0) {
    backingUp_ -= dt;
    return Pedal::Brake;
  }
  // Up on the back wheel: let go (the wheels hold back and the nose comes down), or brake against it
  // when it is bad. With both wheels down the body lies on the ground and bumps only shake it.
  if (r.backWheelOnGround && !r.frontWheelOnGround) {
    const float tip = wrap(r.pitch - r.groundSlope) + r.angularVelocity * s_.groundLead;
    if (tip > s_.brakePitch) {
      coolDown_ = 0.2f;
      return Pedal::Brake;
    }
    if (tip > s_.easeOffPitch) {
      coolDown_ = 0.1f;
      return Pedal::None;
    }
  }
  // Up on the front wheel, the back one in the air: the gas lifts the nose back down onto both.
  if (r.frontWheelOnGround && !r.backWheelOnGround && wrap(r.pitch - r.groundSlope) < -s_.easeOffPitch / 2)
    return Pedal::Gas;
  if (coolDown_ > 0) {
    coolDown_ -= dt;
    return Pedal::None;
  }
  // A jump over a hole, or over a bomb field: only speed gets the vehicle across.
  if (r.pitAhead || r.bombAhead >= 0) return Pedal::Gas;
  // The road falls away ahead (a drop, the top of a steep slope): go over it slowly and follow it
  // down, instead of flying off and meeting the bottom nose first.
  if (r.flightTime > 0.25f && r.landingDrop > s_.dropToTakeSlowly && r.speedX > s_.slowOverDrop)
    return r.speedX > s_.slowOverDrop * 2 ? Pedal::Brake : Pedal::None;
  if (r.speedX > r.safeSpeedAhead + 3) return Pedal::Brake;
  float limit = std::min(r.groundSlope < s_.steepDescent ? s_.descentSpeed : s_.cruiseSpeed, r.safeSpeedAhead);
  // Slow enough at the top of a steep way down to be at the descent speed on it.
  if (r.steepDescentAhead >= 0)
    limit = std::min(limit, std::sqrt(s_.descentSpeed * s_.descentSpeed + 2 * s_.braking * r.steepDescentAhead));
  if (r.speedX > limit) return Pedal::None;
  // Not getting anywhere with the gas held (a climb too steep from a standstill): roll back a
  // little for a run-up, then go again.
  if (last_ == Pedal::Gas && std::fabs(r.speedX) < 1.0f)
    stallTime_ += dt;
  else
    stallTime_ = 0;
  if (stallTime_ > s_.stuckAfter) {
    stallTime_ = 0;
    backingUp_ = s_.backUpFor;
    return Pedal::Brake;
  }
  return Pedal::Gas;
}

Pedal PedalPolicy::inAir(const VehicleReading& r) {
  // Not flying at all but sitting on something with both wheels off the ground (a crate under the
  // body): rock the body with the pedals, gas and brake in turn, until a wheel finds the ground.
  if (airTime_ > 1.0f && std::fabs(r.speedX) < 0.8f && std::fabs(r.speedY) < 0.8f && r.heightAboveGround < 1.5f)
    return std::fmod(airTime_, 0.6f) < 0.3f ? Pedal::Gas : Pedal::Brake;
  // Aim to meet the ground parallel to it, a little nose-up so the back wheel lands first.
  const float landing = r.groundSeen ? std::clamp(r.landingSlope, -40.0f, 30.0f) : 0.0f;
  const float error = wrap(r.pitch - (landing + s_.landingBias)) + r.angularVelocity * s_.airLead;
  if (error > s_.airBand) return Pedal::Brake;
  if (error < -s_.airBand) return Pedal::Gas;
  // Close to the ground the wheels should already turn forward, as they will on landing.
  if (r.groundSeen && r.heightAboveGround < 1.2f) return Pedal::Gas;
  // Otherwise keep what the wheels are doing: changing it would turn the body.
  return last_;
}

}  // namespace autopilot
