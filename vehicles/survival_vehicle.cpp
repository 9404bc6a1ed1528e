/*
 * Runs the survival vehicle frame by frame and carries a win from the flag to the panel. Each
 * update reads the pedals, sets the wheel motors and then matches the engine sound to pedalHeld,
 * which drive() has just refreshed. A flag touch that claims the run's ending starts a routine
 * that waits, stops time, stores the score and fills the win panel.
 */
#include "vehicles/survival_vehicle.hpp"

#include <string>

#include "foundation/null_safe_ui.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/sound_switch.hpp"
#include "match/panel_set.hpp"
#include "match/survival_match.hpp"
#include "match/survival_run_hud.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text.hpp"
#include "vehicles/fall_apart.hpp"
#include "vehicles/vehicle_sounds.hpp"

void SurvivalVehicle::start() {
  SoundSwitch::Apply();
}

void SurvivalVehicle::update() {
  drive();
  PedalDrive::followEngineSound(pedalHeld);
}

// Read() advances rampCount through the reference. From 2000, a first frame on the accelerator
// gives speed 2001 at torque 600000, and the brake on the next frame gives -2002. A frame with
// neither gives speed 0 at torque 10000 and puts the counter back to 2000.
void SurvivalVehicle::drive() {
  const PedalDrive::Setting s = PedalDrive::Read(engine().input(), rampCount);
  pedalHeld = s.pedalHeld;
  setWheelMotors(s.motorSpeed, s.maxMotorTorque);
}

void SurvivalVehicle::setWheelMotors(float motorSpeed, float motorTorque) {
  const engine::JointMotor2D motor{motorSpeed, motorTorque};
  engine::WheelJoint2D* back = backWheel.get();
  engine::WheelJoint2D* front = frontWheel.get();
  // This runs every frame, so the flag keeps the log to one line per vehicle. A missing wheel is
  // skipped below while the other is still driven.
  if ((!back || !front) && !reportedMissingWheels_) {
    reportedMissingWheels_ = true;
    engine::Log::line("PlayerControler on \"" + gameObject().path() + "\": " + (back ? "" : "backWheel ") +
                      (front ? "" : "frontWneel ") + "not set to a wheel joint; that wheel is not driven");
  }
  if (back) back->setMotor(motor);
  if (front) front->setMotor(motor);
}

void SurvivalVehicle::fallApart() {
  FallApart::release(hinges);
  FallApart::release(backWheel);
  FallApart::release(frontWheel);
  setWheelMotors(0, FallApart::kBrakeTorque);
}

void SurvivalVehicle::onTriggerEnter(engine::Component& other) {
  const engine::GameObject& o = other.gameObject();
  if (o.compareTag("flag")) {
    // The flag's collider is switched off at the first touch so the flag counts once. Several parts
    // of the vehicle can start touching it in the same physics step; those later reports find the
    // collider already off and are ignored. A driver who has already died does not win: the fail
    // panel stays, with its buttons.
    if (other.enabled() && beginEnding()) {
      VehicleSounds::playIfSoundOn(&SoundBank::clipWin);
      if (SurvivalRunHud* hud = SurvivalRunHud::current()) hud->finishReached();
      other.setEnabled(false);
      startRoutine(waitWinGame());
    }
  }
  VehicleSounds::playSceneryTouch(o);
}

engine::Routine SurvivalVehicle::waitWinGame() {
  co_await engine::WaitForSeconds{1.0};
  engine().setTimeScale(0);

  // The score is stored before the match is looked up, so the win counts even when there is no
  // panel to show.
  const int score = PlayerPrefs::AddInt(PrefKeys::Score, 1);
  SurvivalMatch* controller = SurvivalMatch::current();
  if (!controller) {
    engine::Log::line("PlayerControler: the flag was reached in a scene without a GameControler; score " +
                      std::to_string(score) + " stored, no win panel to show");
    co_return;
  }
  controller->score = score;
  const std::string shown = std::to_string(PlayerPrefs::GetInt(PrefKeys::Score));
  setText(controller->scoreLabel, shown);
  setText(controller->winScoreLabel, shown);

  PanelSet* panels = PanelSet::findOrCreate();
  if (!panels) {
    engine::Log::line("PlayerControler: no result panel set to show the win on");
    co_return;
  }
  // The buttons hold a Ref instead of the raw pointer, so a press after the match is gone does
  // nothing.
  const engine::Ref<SurvivalMatch> target(controller);
  engine::GameObject* panel = panels->configureSurvivalWin(
      [target] {
        if (auto* c = target.get()) c->backToMenu();
      },
      [target] {
        if (auto* c = target.get()) c->next();
      },
      shown);
  controller->winPanel = engine::ObjectRef(panel);
  if (panel) panel->setActive(true);
}

// The strings are the names content uses and differ from the members, as "frontWneel" does from
// frontWheel. Members can be renamed freely, but changing a string breaks scenes that use it.
void SurvivalVehicle::bind(engine::TypeBuilder<SurvivalVehicle>& type) {
  type.name("PlayerControler")
      .field("backWheel", &SurvivalVehicle::backWheel)
      .field("frontWneel", &SurvivalVehicle::frontWheel)
      .field("hingPlayer", &SurvivalVehicle::hinges)
      .field("checkGas", &SurvivalVehicle::pedalHeld)
      // No caller in the game; content (an animation, a button) may bind it.
      .method("DestroyCar", &SurvivalVehicle::fallApart);
}
