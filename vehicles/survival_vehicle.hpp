#pragma once
// The survival vehicle: turns the accelerator and the brake into wheel-motor settings every frame,
// keeps the engine sound with the pedals, plays a sound when it touches scenery, and wins the run at
// the finish flag (score + 1, win panel one second later, the level frozen).
#include <vector>

#include "foundation/run_ending.hpp"
#include "foundation/scene_singleton.hpp"
#include "foundation/sound_bank.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/physics/hinge_joint2d.hpp"
#include "platform/physics/wheel_joint2d.hpp"
#include "vehicles/pedal_drive.hpp"

// It holds its run's ending: a driver who has died cannot win afterwards.
namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class SurvivalVehicle : public SceneSingleton<SurvivalVehicle>, public RunEnding {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<SurvivalVehicle>& type);

  // The motor ramp starts here: the first frame of a press asks for 2001 degrees per second.
  static constexpr int kRampStart = PedalDrive::kRampStart;

  engine::Ref<engine::WheelJoint2D> backWheel;            // receives every motor setting first
  engine::Ref<engine::WheelJoint2D> frontWheel;           // then the same setting
  std::vector<engine::Ref<engine::HingeJoint2D>> hinges;  // the body's and the rider's hinges
  bool pedalHeld = false;                                 // a pedal is held this frame

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Component& other) override;

  // Reads the pedals and drives both wheels.
  void drive();
  void setWheelMotors(float motorSpeed, float motorTorque);

 private:
  // Lets the vehicle fall apart: every hinge and both wheels let go. Nothing in the game calls it;
  // content may bind it.
  void fallApart();
  engine::Routine waitWinGame();

  int rampCount = kRampStart;
  bool reportedMissingWheels_ = false;
};
