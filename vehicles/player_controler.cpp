#include "vehicles/player_controler.hpp"

#include <climits>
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

void PlayerControler::start() {
  SoundSwitch::Apply();
}

void PlayerControler::update() {
  Move();
  // The engine sound follows the pedals. A held pedal asks for it every frame, but a source that is
  // already sounding is left alone: playing it again would restart the loop sixty times a second.
  if (!SoundSwitch::IsOn()) return;
  SoundControler* bank = SoundControler::Instance();
  engine::AudioSource* gas = bank ? bank->SoundGas.get() : nullptr;
  if (!gas) return;
  if (checkGas) {
    if (!gas->isPlaying()) gas->play();
  } else {
    gas->stop();
  }
}

void PlayerControler::Move() {
  engine::Input& input = engine().input();
  float speed = 0;
  float torque = kIdleTorque;
  // The accelerator is tested first, so both pedals together drive forward. The counter is shared:
  // going straight from one pedal to the other carries the ramp on. It has no upper bound; it only
  // stops short of overflowing.
  if (input.keyHeld(engine::Key::Left) || input.controlHeld("gas")) {
    if (icount < INT_MAX) ++icount;
    speed = static_cast<float>(icount);
    torque = kDriveTorque;
    checkGas = true;
  } else if (input.keyHeld(engine::Key::Right) || input.controlHeld("brake")) {
    if (icount < INT_MAX) ++icount;
    speed = -static_cast<float>(icount);
    torque = kDriveTorque;
    checkGas = true;
  } else {
    icount = kRampStart;
    checkGas = false;
  }
  SetSpeedPlayer(speed, torque);
}

void PlayerControler::SetSpeedPlayer(float motorSpeed, float motorTorque) {
  const engine::JointMotor2D motor{motorSpeed, motorTorque};
  engine::WheelJoint2D* back = backWheel.get();
  engine::WheelJoint2D* front = frontWneel.get();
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
    // collider already off and are ignored.
    if (other.enabled()) {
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
  engine().setTimeScale(0);

  const int score = PlayerPrefs::GetInt(PrefKeys::Score) + 1;
  PlayerPrefs::SetInt(PrefKeys::Score, score);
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
  if (panel) panel->setActive(true);
}
