#include "vehicles/pedal_drive.hpp"

#include <climits>

#include "foundation/pedals.hpp"
#include "foundation/sound_controler.hpp"
#include "foundation/sound_switch.hpp"

namespace PedalDrive {

Setting Read(engine::Input& input, int& icount) {
  Setting s;
  // The ramp has no upper bound; it only stops short of overflowing.
  if (Pedals::GasHeld(input)) {
    if (icount < INT_MAX) ++icount;
    s = {static_cast<float>(icount), kDriveTorque, true};
  } else if (Pedals::BrakeHeld(input)) {
    if (icount < INT_MAX) ++icount;
    s = {-static_cast<float>(icount), kDriveTorque, true};
  } else {
    icount = kRampStart;
  }
  return s;
}

void FollowEngineSound(bool checkGas) {
  if (!SoundSwitch::IsOn()) return;
  SoundControler* bank = SoundControler::Instance();
  engine::AudioSource* gas = bank ? bank->SoundGas.get() : nullptr;
  if (!gas) return;
  // A held pedal asks for the sound every frame, but a source that is already sounding is left alone:
  // playing it again would restart the loop sixty times a second.
  if (checkGas) {
    if (!gas->isPlaying()) gas->play();
  } else {
    gas->stop();
  }
}

}  // namespace PedalDrive
