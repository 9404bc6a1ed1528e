#include "vehicles/pedal_drive.hpp"

#include <climits>

#include "foundation/pedals.hpp"
#include "foundation/sound_bank.hpp"
#include "foundation/sound_switch.hpp"

namespace PedalDrive {

Setting Read(engine::Input& input, int& rampCount) {
  Setting s;
  // The ramp has no upper bound; it only stops short of overflowing.
  if (Pedals::gasHeld(input)) {
    if (rampCount < INT_MAX) ++rampCount;
    s = {static_cast<float>(rampCount), kDriveTorque, true};
  } else if (Pedals::brakeHeld(input)) {
    if (rampCount < INT_MAX) ++rampCount;
    s = {-static_cast<float>(rampCount), kDriveTorque, true};
  } else {
    rampCount = kRampStart;
  }
  return s;
}

void followEngineSound(bool pedalHeld) {
  if (!SoundSwitch::IsOn()) return;
  SoundBank* bank = SoundBank::current();
  engine::AudioSource* gas = bank ? bank->engineSource.get() : nullptr;
  if (!gas) return;
  // A held pedal asks for the sound every frame, but a source that is already sounding is left alone:
  // playing it again would restart the loop sixty times a second.
  if (pedalHeld) {
    if (!gas->isPlaying()) gas->play();
  } else {
    gas->stop();
  }
}

}  // namespace PedalDrive
