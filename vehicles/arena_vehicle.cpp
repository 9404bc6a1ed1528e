#include "vehicles/arena_vehicle.hpp"

#include <string>

#include "foundation/null_safe_ui.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/process_statics.hpp"
#include "foundation/sound_switch.hpp"
#include "match/arena_match.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text.hpp"
#include "targets/driver_head.hpp"
#include "targets/stickman.hpp"
#include "vehicles/fall_apart.hpp"
#include "vehicles/vehicle_sounds.hpp"

void ArenaVehicle::start() {
  knockBackBody = engine::Ref<engine::Rigidbody2D>(gameObject().getComponent<engine::Rigidbody2D>());
  SoundSwitch::Apply();
}

void ArenaVehicle::update() {
  drive();
  PedalDrive::followEngineSound(pedalHeld);
}

void ArenaVehicle::drive() {
  const PedalDrive::Setting s = PedalDrive::Read(engine().input(), rampCount);
  pedalHeld = s.pedalHeld;
  setWheelMotors(s.motorSpeed, s.maxMotorTorque);
}

void ArenaVehicle::setWheelMotors(float motorSpeed, float motorTorque) {
  const engine::JointMotor2D motor{motorSpeed, motorTorque};
  bool anyWheel = false;
  for (const auto& wheel : wheels)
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

void ArenaVehicle::fallApart() {
  FallApart::release(hinges);
  FallApart::release(wheels);
  setWheelMotors(0, FallApart::kBrakeTorque);
}

void ArenaVehicle::playDriverCry() {
  if (engine::AudioSource* cry = driverOf(gameObject()).cry) cry->play();
}

void ArenaVehicle::copyEffect(const engine::TemplateRef& effect, engine::Vec2 at, float removeAfter) {
  if (effect.empty()) return;
  auto made = engine().instantiate(effect.path, at, gameObject().rotation());
  if (!made) {
    engine::Log::line("PlayerControler2 on \"" + gameObject().path() + "\": no effect: " + made.error());
    return;
  }
  engine().destroy(**made, removeAfter);
}

void ArenaVehicle::onTriggerEnter(engine::Component& other) {
  const engine::GameObject& o = other.gameObject();
  if (o.compareTag("flag")) reachFlag(other);
  if (o.compareTag("coin")) pickUpCoin(other, 2);
  if (o.compareTag("coin1")) pickUpCoin(other, 1);
  VehicleSounds::playSceneryTouch(o);
  if (o.compareTag("holedie")) fallIntoHole();
  if (o.compareTag("bomb")) hitBomb(other);
}

void ArenaVehicle::reachFlag(engine::Component& flag) {
  // The flag counts once (its collider goes off at the first touch, and several parts of the vehicle
  // may touch it in one physics step), and only for a run that has not ended: a dead driver does not
  // win, and a run won once is not won again.
  if (!flag.enabled() || hasEnded()) return;
  beginEnding();
  VehicleSounds::playIfSoundOn(&SoundBank::clipWin);
  ArenaMatch* controller = ArenaMatch::current();
  const bool bonus = controller && controller->isBonusRace;
  const int score = PlayerPrefs::AddInt(PrefKeys::ScoreKill, kFlagScore);
  if (controller) controller->killScore = score;
  flag.setEnabled(false);
  if (bonus)
    startBonusWin();
  else
    waitWinGame();
}

void ArenaVehicle::pickUpCoin(engine::Component& coin, int value) {
  // A coin pays once: touched by two parts of the vehicle in one physics step, the second touch finds
  // its collider already off. A run that has ended picks up nothing more.
  if (!coin.enabled() || hasEnded()) return;
  coin.setEnabled(false);
  coinsThisRun += value;
  if (SoundBank* bank = SoundBank::current()) bank->playOnce(bank->clipCoin);
  const int coins = PlayerPrefs::AddInt(PrefKeys::Coins, value);
  if (ArenaMatch* controller = ArenaMatch::current()) {
    controller->coins = coins;
    setNumber(controller->coinsLabel, PlayerPrefs::GetInt(PrefKeys::Coins));
  }
  engine().destroy(coin.gameObject());
}

void ArenaVehicle::fallIntoHole() {
  // A run ends once: a second hole, or a hole after the driver died or the flag was reached, starts
  // no second ending.
  if (!beginEnding()) return;
  ProcessStatics::driverDied = true;
  playDriverCry();
  startDying();
}

void ArenaVehicle::hitBomb(engine::Component& bomb) {
  // A bomb goes off once, even when several parts of the vehicle reach it in one physics step.
  if (!bomb.enabled()) return;
  bomb.setEnabled(false);
  if (SoundBank* bank = SoundBank::current()) bank->playOnce(bank->clipBomb);
  const engine::Vec2 bombAt = bomb.gameObject().position().xy();
  engine().destroy(bomb.gameObject());
  if (auto* body = knockBackBody.get()) body->addForce(kBombForce);
  hitPoints -= kBombDamage;
  copyEffect(bombBlast, bombAt, 0.2f);
  if (hitPoints > 0) return;
  hitPoints = 0;
  // The blast that empties the hit points kills the driver, unless the run has already ended.
  if (!beginEnding()) return;
  ProcessStatics::driverDied = true;
  const engine::Vec2 here = gameObject().position().xy();
  copyEffect(bombBlast, here, 0.2f);
  // The blood is this vehicle's own driver's.
  if (const engine::TemplateRef* blood = driverOf(gameObject()).blood) copyEffect(*blood, here, 2);
  playDriverCry();
  startDying();
}

void ArenaVehicle::bind(engine::TypeBuilder<ArenaVehicle>& type) {
  type.name("PlayerControler2")
      .field("WheelPlayer", &ArenaVehicle::wheels)
      .field("hingPlayer", &ArenaVehicle::hinges)
      .field("rb", &ArenaVehicle::knockBackBody)
      .field("coinsCount", &ArenaVehicle::coinsThisRun)
      .field("checkGas", &ArenaVehicle::pedalHeld)
      .field("bloodPlayer", &ArenaVehicle::hitPoints)
      .field("effectBomb", &ArenaVehicle::bombBlast)
      .method("DestroyCar", &ArenaVehicle::fallApart);
}
