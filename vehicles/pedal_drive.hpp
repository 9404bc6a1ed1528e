#pragma once
// The drive model of every vehicle: the accelerator (left arrow or the on-screen "gas") and the brake
// (right arrow or "brake", which turns the wheels backwards) become one motor setting a frame, on a
// ramp that starts at 2001 degrees per second and grows by one a frame while a pedal is held.
#include "platform/core/input.hpp"

namespace PedalDrive {

// The ramp counter's value with no pedal held.
inline constexpr int kRampStart = 2000;
inline constexpr float kDriveTorque = 600000;
inline constexpr float kIdleTorque = 10000;

struct Setting {
  float motorSpeed = 0;
  float maxMotorTorque = kIdleTorque;
  bool pedalHeld = false;  // a pedal is held
};

// Reads the pedals and moves the ramp counter on. The accelerator is tested first, so both pedals
// together drive forward; the counter is shared, so going straight from one pedal to the other carries
// the ramp on; a frame with neither resets it.
Setting Read(engine::Input& input, int& rampCount);

// The engine sound follows the pedals while sound is on (with it off nothing is started or stopped).
void followEngineSound(bool pedalHeld);

}  // namespace PedalDrive
