#include "vehicles/player_controler2.hpp"

#include <string>

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/process_statics.hpp"
#include "foundation/sound_switch.hpp"
#include "match/game_controler_killer.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text.hpp"
#include "targets/headhuman.hpp"
#include "targets/stickman_enermies.hpp"

void PlayerControler2::start() {
  rb = engine::Ref<engine::Rigidbody2D>(gameObject().getComponent<engine::Rigidbody2D>());
  SoundSwitch::Apply();
}

void PlayerControler2::update() {
  Move();
  PedalDrive::FollowEngineSound(checkGas);
}

void PlayerControler2::Move() {
  const PedalDrive::Setting s = PedalDrive::Read(engine().input(), icount);
  checkGas = s.checkGas;
  SetSpeedPlayer(s.motorSpeed, s.maxMotorTorque);
}

void PlayerControler2::SetSpeedPlayer(float motorSpeed, float motorTorque) {
  const engine::JointMotor2D motor{motorSpeed, motorTorque};
  bool anyWheel = false;
  for (const auto& wheel : WheelPlayer)
    if (engine::WheelJoint2D* w = wheel.get()) {
      w->setMotor(motor);
      anyWheel = true;
    }
  if (!anyWheel && !reportedNoWheels_) {
    reportedNoWheels_ = true;
    engine::Log::line("PlayerControler2 on \"" + gameObject().path() +
                      "\": WheelPlayer holds no wheel joint; nothing is driven");
  }
}

void PlayerControler2::DestroyCar() {
  for (auto& hinge : hingPlayer)
    if (auto* h = hinge.get()) h->setEnabled(false);
  for (auto& wheel : WheelPlayer)
    if (auto* w = wheel.get()) w->setEnabled(false);
  SetSpeedPlayer(0, 10000000);
}

void PlayerControler2::playIfSoundOn(engine::SoundRef SoundControler::*clip) {
  if (!SoundSwitch::IsOn()) return;
  if (SoundControler* bank = SoundControler::Instance()) bank->playOnce(bank->*clip);
}

void PlayerControler2::playDriverCry() {
  // The driver's cry is the current head's; a vehicle whose driver has the simpler head cries with
  // that one.
  engine::AudioSource* cry = nullptr;
  if (headhuman* head = headhuman::Instance())
    cry = head->adPlay.get();
  else if (auto* simple = gameObject().getComponentInChildren<headhuman1>())
    cry = simple->adPlay.get();
  if (cry) cry->play();
}

void PlayerControler2::copyEffect(const engine::TemplateRef& effect, engine::Vec2 at, float removeAfter) {
  if (effect.empty()) return;
  auto made = engine().instantiate(effect.path, at, gameObject().rotation());
  if (!made) {
    engine::Log::line("PlayerControler2 on \"" + gameObject().path() + "\": no effect: " + made.error());
    return;
  }
  engine().destroy(**made, removeAfter);
}

void PlayerControler2::onTriggerEnter(engine::Component& other) {
  const engine::GameObject& o = other.gameObject();
  if (o.compareTag("flag")) reachFlag(other);
  if (o.compareTag("coin")) pickUpCoin(other, 2);
  if (o.compareTag("coin1")) pickUpCoin(other, 1);
  if (o.compareTag("box")) playIfSoundOn(&SoundControler::clipBox);
  if (o.compareTag("bulk")) playIfSoundOn(&SoundControler::clipBulk);
  if (o.compareTag("car")) playIfSoundOn(&SoundControler::clipCarHit);
  if (o.compareTag("container") || o.compareTag("house")) playIfSoundOn(&SoundControler::clipContainer);
  if (o.compareTag("stone")) playIfSoundOn(&SoundControler::clipStone);
  if (o.compareTag("holedie")) fallIntoHole();
  if (o.compareTag("bomb")) hitBomb(other);
}

void PlayerControler2::reachFlag(engine::Component& flag) {
  // The flag counts once (its collider goes off at the first touch, and several parts of the vehicle
  // may touch it in one physics step), and only for a run that has not ended: a dead driver does not
  // win, and a run won once is not won again.
  if (!flag.enabled() || hasEnded()) return;
  beginEnding();
  playIfSoundOn(&SoundControler::clipWin);
  GameControlerKiller* controller = GameControlerKiller::Instance();
  const bool bonus = controller && controller->isBonusGame;
  const int score = PlayerPrefs::AddInt(PrefKeys::ScoreKill, kFlagScore);
  if (controller) controller->Score = score;
  flag.setEnabled(false);
  if (bonus)
    WaitWinBonusGame();
  else
    waitWinGame();
}

void PlayerControler2::pickUpCoin(engine::Component& coin, int value) {
  // A coin pays once: touched by two parts of the vehicle in one physics step, the second touch finds
  // its collider already off.
  if (!coin.enabled()) return;
  coin.setEnabled(false);
  coinsCount += value;
  if (SoundControler* bank = SoundControler::Instance()) bank->playOnce(bank->clipCoin);
  const int coins = PlayerPrefs::AddInt(PrefKeys::Coins, value);
  if (GameControlerKiller* controller = GameControlerKiller::Instance()) {
    controller->Coins = coins;
    if (auto* label = controller->lbCoinsMenu.get()) label->text = std::to_string(PlayerPrefs::GetInt(PrefKeys::Coins));
  }
  engine().destroy(coin.gameObject());
}

void PlayerControler2::fallIntoHole() {
  // A run ends once: a second hole, or a hole after the driver died or the flag was reached, starts
  // no second ending.
  if (!beginEnding()) return;
  ProcessStatics::headhumanIsPlayerDie = true;
  playDriverCry();
  WaitDie();
}

void PlayerControler2::hitBomb(engine::Component& bomb) {
  // A bomb goes off once, even when several parts of the vehicle reach it in one physics step.
  if (!bomb.enabled()) return;
  bomb.setEnabled(false);
  if (SoundControler* bank = SoundControler::Instance()) bank->playOnce(bank->clipBomb);
  const engine::Vec2 bombAt = bomb.gameObject().position().xy();
  engine().destroy(bomb.gameObject());
  if (auto* body = rb.get()) body->addForce(kBombForce);
  bloodPlayer -= kBombDamage;
  copyEffect(effectBomb, bombAt, 0.2f);
  if (bloodPlayer > 0) return;
  bloodPlayer = 0;
  // The blast that empties the hit points kills the driver, unless the run has already ended.
  if (!beginEnding()) return;
  ProcessStatics::headhumanIsPlayerDie = true;
  const engine::Vec2 here = gameObject().position().xy();
  copyEffect(effectBomb, here, 0.2f);
  // The stickmen's blood; a level without stickmen has none to copy.
  if (StickmanEnermies* stickman = StickmanEnermies::Instance()) copyEffect(stickman->effectBlood, here, 2);
  playDriverCry();
  WaitDie();
}
