#pragma once
// How a careful player works the two pedals of a survival vehicle, from what they can see of it:
// its pitch and how fast it turns, whether its wheels touch the ground, its speed, and the ground
// under and ahead of it. No engine here: the decision is a plain function of the reading, so it is
// tested with made-up readings and used by the game through a probe (vehicle_probe.hpp).
//
// What the pedals do (the survival vehicle's drive model): gas drives both wheels forward, brake
// drives them backwards, and neither holds them back towards standstill. Driving the wheels turns
// the body the other way: gas lifts the nose, brake and release drop it. In the air that is the
// only way to turn the vehicle, so the pilot uses it to land parallel to the ground.
namespace autopilot {

enum class Pedal { None, Gas, Brake };
const char* pedalName(Pedal p);

struct VehicleReading {
  float pitch = 0;               // degrees, counter-clockwise (nose up), -180..180
  float angularVelocity = 0;     // degrees per second, counter-clockwise
  float speedX = 0, speedY = 0;  // metres per second
  bool backWheelOnGround = false, frontWheelOnGround = false;
  bool groundSeen = false;      // whether the ground below was found at all
  float groundSlope = 0;        // degrees, of the ground under the vehicle (uphill positive)
  float heightAboveGround = 0;  // metres from the body down to the ground under it
  // Where the vehicle would come down if the ground stopped carrying it now (a ballistic path on its
  // present velocity): seconds in the air (0: the ground bends down less than the path, it stays
  // on it), how far below it would land, and the slope there.
  float flightTime = 0;
  float landingDrop = 0;
  float landingSlope = 0;
  // A hole in the road within a second or so, which the road comes back from: a jump to commit to.
  bool pitAhead = false;
  // Metres to the nearest bomb on the road ahead within a second or two, or -1. A bomb field is met
  // at speed: a kicker before it throws the vehicle over it, and a blast it does not clear is taken
  // out of the forward speed instead of throwing it back over.
  float bombAhead = -1;
  // The fastest the vehicle may go now and still stay on the road over the crests ahead where the
  // road then falls away (braking on the way there).
  float safeSpeedAhead = 1e9f;
  // Metres to where the road starts to fall away steeply (more than 12 degrees), or -1.
  float steepDescentAhead = -1;
};

struct PilotSettings {
  // Up on the back wheel: how far the body may tip back from the ground's slope before the pilot
  // lets go, and how far before he brakes against it; turning back this fast counts as tipping
  // this many seconds further.
  float easeOffPitch = 24;
  float brakePitch = 40;
  float groundLead = 0.15f;
  // Speeds the pilot keeps to: anywhere, and on a steep way down.
  float cruiseSpeed = 16;
  float descentSpeed = 9;
  float steepDescent = -12;  // degrees
  float braking = 4;         // metres per second per second the pilot counts on when slowing down
  // A drop this much deeper than a jump's landing is taken slowly, not flown.
  float dropToTakeSlowly = 3;
  float slowOverDrop = 4;  // metres per second
  // In the air: land this many degrees nose-up from the landing slope, within this band.
  float landingBias = 4;
  float airBand = 7;
  float airLead = 0.3f;
  // Stuck: no progress for this long on the ground, then back up for this long.
  float stuckAfter = 2.5f;
  float backUpFor = 0.8f;
  // The plainest player of all, for comparison: the gas held all the way.
  bool gasOnly = false;
};

// Keeps the little the pilot remembers between frames (time in the air, a stall), and decides.
class PedalPolicy {
 public:
  explicit PedalPolicy(PilotSettings settings = {}) : s_(settings) {}
  Pedal decide(const VehicleReading& r, float dt);
  void reset();

  const PilotSettings& settings() const { return s_; }
  bool airborne() const { return airTime_ > 0.1f; }

 private:
  Pedal onGround(const VehicleReading& r, float dt);
  Pedal inAir(const VehicleReading& r);

  PilotSettings s_;
  Pedal last_ = Pedal::None;
  float airTime_ = 0;
  float stallTime_ = 0;
  float backingUp_ = 0;
  float coolDown_ = 0;  // after letting go for the pitch, a moment before the gas again
};

}  // namespace autopilot
