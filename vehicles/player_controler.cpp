/*
 * Drives a two-wheeled vehicle from the pedals and handles what it touches. Each frame the pedal
 * reading becomes one motor setting for both wheels, and its held flag then steers the engine
 * sound. Touching the flag claims the run's ending and starts a routine that, a second later,
 * freezes time, stores the score and puts up the win panel.
 */
#include "vehicles/player_controler.hpp"

#include <string>

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/sound_switch.hpp"
#include "match/canvas_panel_single.hpp"
#include "match/game_controler.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text.hpp"
#include "vehicles/pedal_drive.hpp"

void PlayerControler::start() {
  SoundSwitch::Apply();
}

void PlayerControler::update() {
  // Must come first: it refreshes checkGas, which the sound call then reads.
  Move();
  PedalDrive::FollowEngineSound(checkGas);
}

// icount carries the ramp between frames. After ten frames of gas it stands at 2010; braking on
// the next frame gives -2011. With no pedal the speed is 0 under the idle torque.
void PlayerControler::Move() {
  const PedalDrive::Setting s = PedalDrive::Read(engine().input(), icount);
  checkGas = s.checkGas;
  SetSpeedPlayer(s.motorSpeed, s.maxMotorTorque);
}

void PlayerControler::SetSpeedPlayer(float motorSpeed, float motorTorque) {
  const engine::JointMotor2D motor{motorSpeed, motorTorque};
  engine::WheelJoint2D* back = backWheel.get();
  engine::WheelJoint2D* front = frontWneel.get();
  // This runs every frame, so the flag keeps a missing wheel to one log line. The wheel that is
  // set is still driven.
  if ((!back || !front) && !reportedMissingWheels_) {
    reportedMissingWheels_ = true;
    engine::Log::line("PlayerControler on \"" + gameObject().path() + "\": " + (back ? "" : "backWheel ") +
                      (front ? "" : "frontWneel ") + "not set to a wheel joint; that wheel is not driven");
  }
  if (back) back->setMotor(motor);
  if (front) front->setMotor(motor);
}

void PlayerControler::DestroyCar() {
  for (auto& hinge : hingPlayer)
    if (auto* h = hinge.get()) h->setEnabled(false);
  if (auto* back = backWheel.get()) back->setEnabled(false);
  if (auto* front = frontWneel.get()) front->setEnabled(false);
  // Disabling the joints does not clear the references, so both wheels still receive this setting,
  // speed 0 with a very high torque.
  SetSpeedPlayer(0, 10000000);
}

void PlayerControler::playIfSoundOn(engine::SoundRef SoundControler::*clip) {
  if (!SoundSwitch::IsOn()) return;
  if (SoundControler* bank = SoundControler::Instance()) bank->playOnce(bank->*clip);
}

void PlayerControler::onTriggerEnter(engine::Component& other) {
  const engine::GameObject& o = other.gameObject();
  if (o.compareTag("flag")) {
    // The flag's collider is switched off at the first touch so the flag counts once. Several parts
    // of the vehicle can start touching it in the same physics step; those later reports find the
    // collider already off and are ignored. A driver who has already died does not win: the fail
    // panel stays, with its buttons.
    if (other.enabled() && beginEnding()) {
      // enabled() is tested before beginEnding(), so a flag already switched off never claims the
      // ending. The sound and the routine start once per run.
      playIfSoundOn(&SoundControler::clipWin);
      other.setEnabled(false);
      startRoutine(waitWinGame());
    }
  }
  if (o.compareTag("box")) playIfSoundOn(&SoundControler::clipBox);
  if (o.compareTag("bulk")) playIfSoundOn(&SoundControler::clipBulk);
  if (o.compareTag("car")) playIfSoundOn(&SoundControler::clipCarHit);
  if (o.compareTag("container") || o.compareTag("house")) playIfSoundOn(&SoundControler::clipContainer);
  if (o.compareTag("stone")) playIfSoundOn(&SoundControler::clipStone);
}

engine::Routine PlayerControler::waitWinGame() {
  co_await engine::WaitForSeconds{1.0};
  // The freeze and the stored score come before the lookups, so both early returns below keep them
  // even with no panel to show.
  engine().setTimeScale(0);

  const int score = PlayerPrefs::AddInt(PrefKeys::Score, 1);
  GameControler* controller = GameControler::Instance();
  if (!controller) {
    engine::Log::line("PlayerControler: the flag was reached in a scene without a GameControler; score " +
                      std::to_string(score) + " stored, no win panel to show");
    co_return;
  }
  controller->Score = score;
  const std::string shown = std::to_string(PlayerPrefs::GetInt(PrefKeys::Score));
  if (auto* label = controller->lbScoreMenu.get()) label->text = shown;
  if (auto* label = controller->lbScoreWinGame.get()) label->text = shown;

  CanvasPanelSingle* panels = CanvasPanelSingle::Instance();
  if (!panels) {
    engine::Log::line("PlayerControler: no result panel set to show the win on");
    co_return;
  }
  // The buttons outlive this routine, so they hold a reference and look the controller up at each
  // press instead of keeping a raw pointer.
  const engine::Ref<GameControler> target(controller);
  engine::GameObject* panel = panels->SetGameWinPanelCallMethod(
      [target] {
        if (auto* c = target.get()) c->btnMenu();
      },
      [target] {
        if (auto* c = target.get()) c->btnNextGame();
      },
      shown);
  controller->PanelgameWin = engine::ObjectRef(panel);
  // The panel call may hand back null; the reference is stored either way, but only a real panel
  // is switched on.
  if (panel) panel->setActive(true);
}
