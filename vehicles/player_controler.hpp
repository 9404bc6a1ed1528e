#pragma once
// The survival vehicle: turns the accelerator and the brake into wheel-motor settings every frame,
// keeps the engine sound with the pedals, plays a sound when it touches scenery, and wins the run at
// the finish flag (score + 1, win panel one second later, the level frozen).
#include <vector>

#include "foundation/run_ending.hpp"
#include "foundation/singleton.hpp"
#include "foundation/sound_controler.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/physics/hinge_joint2d.hpp"
#include "platform/physics/wheel_joint2d.hpp"
#include "vehicles/pedal_drive.hpp"

namespace engine {
class ComponentRegistry;
}

// It holds its run's ending: a driver who has died cannot win afterwards.
class PlayerControler : public Singleton<PlayerControler>, public RunEnding {
 public:
  // The motor ramp starts here: the first frame of a press asks for 2001 degrees per second.
  static constexpr int kRampStart = PedalDrive::kRampStart;

  engine::Ref<engine::WheelJoint2D> backWheel;                // receives every motor setting first
  engine::Ref<engine::WheelJoint2D> frontWneel;               // then the same setting
  std::vector<engine::Ref<engine::HingeJoint2D>> hingPlayer;  // the body's and the rider's hinges
  bool checkGas = false;                                      // a pedal is held this frame

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Component& other) override;

  // Reads the pedals and drives both wheels.
  void Move();
  void SetSpeedPlayer(float motorSpeed, float motorTorque);

 private:
  friend void registerVehiclesComponents(engine::ComponentRegistry& registry);

  // Lets the vehicle fall apart: every hinge and both wheels let go. Nothing in the game calls it;
  // content may bind it.
  void DestroyCar();
  engine::Routine waitWinGame();
  // Plays one clip of the sound bank once, only while sound is on.
  void playIfSoundOn(engine::SoundRef SoundControler::*clip);

  int icount = kRampStart;
  bool reportedMissingWheels_ = false;
};
