#pragma once
// The vehicle of killer and bonus runs. It drives like the survival vehicle (every wheel of
// `wheels` gets the same motor), and its contacts run the arena: coins go into the store at once,
// death holes and bombs can kill it (20 hit points a bomb, with a knock-back), and the flag adds 50 to
// the kill score and wins the run. It holds the run's ending: once a death or a win began, no later
// contact starts another.
#include <vector>

#include "foundation/run_ending.hpp"
#include "foundation/scene_singleton.hpp"
#include "foundation/sound_bank.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/physics/hinge_joint2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/physics/wheel_joint2d.hpp"
#include "vehicles/pedal_drive.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class ArenaVehicle : public SceneSingleton<ArenaVehicle>, public RunEnding {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<ArenaVehicle>& type);

  // A bomb pushes the vehicle back along the world's x axis for one physics step and takes 20 points.
  static constexpr engine::Vec2 kBombForce{-40000000, 0};
  static constexpr int kBombDamage = 20;
  static constexpr int kFlagScore = 50;

  std::vector<engine::Ref<engine::WheelJoint2D>> wheels;  // the driven wheels, all alike
  std::vector<engine::Ref<engine::HingeJoint2D>> hinges;  // used only by fallApart
  engine::Ref<engine::Rigidbody2D> knockBackBody;         // the body a bomb knocks back
  int coinsThisRun = 0;                                   // value of the coins picked up this run
  bool pedalHeld = false;                                 // a pedal is held this frame
  int hitPoints = 0;                                      // hit points against bombs
  engine::TemplateRef bombBlast;                          // explosion of a bomb contact

  void start() override;
  void update() override;
  void onTriggerEnter(engine::Component& other) override;

  void drive();
  void setWheelMotors(float motorSpeed, float motorTorque);

 private:
  // Lets the vehicle fall apart. Nothing in the game calls it; content may bind it.
  void fallApart();

  void pickUpCoin(engine::Component& coin, int value);
  void reachFlag(engine::Component& flag);
  void fallIntoHole();
  void hitBomb(engine::Component& bomb);
  void playDriverCry();
  void copyEffect(const engine::TemplateRef& effect, engine::Vec2 at, float removeAfter);

  // The three endings of a run (arena_run_endings.cpp).
  void startDying();
  void waitWinGame();
  void startBonusWin();
  engine::Routine dieRoutine();
  engine::Routine winRoutine(bool bonus);

  int rampCount = PedalDrive::kRampStart;
  bool reportedNoWheels_ = false;
};
