/*
 * Handles what happens when something enters a stickman's trigger. The other object's tag picks
 * one reaction, and the reactions share a few helpers that loosen the ragdoll, flash its bones,
 * spawn blood and play a cry. Score and coins are written to the saved preferences first and then
 * copied to the game controller and its menu labels, so the saved value leads. The controller,
 * sound bank, gun and bullet singletons may each be absent, and then just their part of the
 * reaction is left out. Removal sets a flag before the object is destroyed, and that flag closes
 * the trigger handler.
 */
#include "targets/stickman_enermies.hpp"

#include <string>

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/sound_controler.hpp"
#include "match/game_controler_killer.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/shape_renderer.hpp"
#include "targets/bullet_controler.hpp"
#include "targets/gun_controler.hpp"

namespace {

void setBonesActive(const std::vector<engine::ObjectRef>& bones, bool active) {
  for (const auto& bone : bones)
    if (engine::GameObject* o = bone.get()) o->setActive(active);
}

// A bone's picture is every shape on its object; the flash tints them all.
void tintBones(const std::vector<engine::ObjectRef>& bones, engine::Color tint) {
  for (const auto& bone : bones)
    if (engine::GameObject* o = bone.get())
      for (auto* shape : o->getComponents<engine::ShapeRenderer>()) shape->color = tint;
}

void makeDynamic(engine::GameObject& o) {
  if (auto* body = o.getComponent<engine::Rigidbody2D>()) body->setBodyType(engine::BodyType::Dynamic);
}

}  // namespace

void StickmanEnermies::start() {
  // The bones stay hidden until a hit shows them, and after this only a swinging stickman still
  // refers to a DesBone.
  setBonesActive(boneStickMan, false);
  if (!isSwing) DesBone = engine::ObjectRef();
}

void StickmanEnermies::onTriggerEnter(engine::Component& other) {
  if (gone_) return;
  engine::GameObject& o = other.gameObject();
  if (o.compareTag("holedie")) {
    scream();
    removeSelf();
    return;
  }
  if (o.compareTag("bulk")) knockedByBulk();
  if (o.compareTag("bullet1")) hitByBullet(other);
  if (o.compareTag("Player")) touchedByVehicle();
}

void StickmanEnermies::knockedByBulk() {
  ShowBone();
  loosenParts(kBulkForce, 0);
  bloodBurst();
}

void StickmanEnermies::hitByBullet(engine::Component& bulletCollider) {
  // One bullet hits once: a bullet already spent on something else in this physics step (its trigger
  // is off) passes on.
  if (!bulletCollider.enabled()) return;
  // Switched off before the destroy call, so another stickman met in the same physics step sees a
  // spent bullet and returns early.
  bulletCollider.setEnabled(false);
  SoundControler* bank = SoundControler::Instance();
  if (bank) bank->playOnce(bank->clipBox);
  if (BulletControler* bullet = BulletControler::Instance()) copyEffect(bullet->bulletBox, 0, false);
  if (isSwing)
    if (engine::GameObject* rope = DesBone.get()) rope->setActive(false);
  engine().destroy(bulletCollider.gameObject());
  ++CountHit;
  scream();
  // A bullet lowers health but does not test it; death is decided in touchedByVehicle(). With
  // health 100 and a gun damage of 95, the bullet leaves 5 and the next touch takes it to -5,
  // which kills.
  if (GunControler* gun = GunControler::Instance()) health -= gun->damage;
  ShowBone();
  loosenParts({kBulletForce, 0}, kBulletTurnDegrees);
  bloodBurst();
}

void StickmanEnermies::touchedByVehicle() {
  ++CountHit;
  health -= kTouchDamage;
  scream();
  if (isSwing) {
    if (engine::GameObject* rope = DesBone.get()) rope->setActive(false);
  } else {
    for (const auto& part : stickmanener)
      if (engine::GameObject* p = part.get()) makeDynamic(*p);
  }
  ShowBone();
  makeDynamic(gameObject());
  bloodBurst();
  addScore(5);
  // The 5 points above are earned by every touch. A killing touch goes on to add 10 more, 15 in
  // all, and coins when a controller exists and this is no bonus game.
  if (health > 0) return;

  ++CountDie;
  playClip(kDeathCry);
  addScore(10);
  GameControlerKiller* controller = GameControlerKiller::Instance();
  if (controller && !controller->isBonusGame) {
    controller->Coins = PlayerPrefs::AddInt(PrefKeys::Coins, 5);
    if (auto* label = controller->lbCoinsMenu.get()) label->text = std::to_string(PlayerPrefs::GetInt(PrefKeys::Coins));
  }
  bloodBurst();
  removeSelf();
}

void StickmanEnermies::loosenParts(engine::Vec2 force, float turnDegrees) {
  for (const auto& part : stickmanener) {
    engine::GameObject* p = part.get();
    if (!p) continue;
    auto* body = p->getComponent<engine::Rigidbody2D>();
    if (body) {
      // The body must be dynamic before the push, because a force does not move a static or
      // kinematic body.
      body->setBodyType(engine::BodyType::Dynamic);
      if (force.x != 0 || force.y != 0) body->addForce(force);
    }
    // The turn adds to the present rotation, so two bullets at 30 degrees each turn a part by 60.
    // It applies to parts without a body too.
    if (turnDegrees != 0) p->setLocalRotation(p->localRotation() + turnDegrees);
  }
}

void StickmanEnermies::addScore(int n) {
  const int score = PlayerPrefs::AddInt(PrefKeys::ScoreKill, n);
  if (GameControlerKiller* controller = GameControlerKiller::Instance()) {
    controller->Score = score;
    if (auto* label = controller->lbScoreMenu.get())
      label->text = std::to_string(PlayerPrefs::GetInt(PrefKeys::ScoreKill));
  }
}

void StickmanEnermies::copyEffect(const engine::TemplateRef& effect, float removeAfter, bool removed) {
  if (effect.empty()) return;
  engine::GameObject& o = gameObject();
  auto made = engine().instantiate(effect.path, o.position().xy(), o.rotation());
  if (!made) {
    engine::Log::line("StickmanEnermies on \"" + o.path() + "\": no effect: " + made.error());
    return;
  }
  // removeAfter counts only when removed is true; otherwise the copy is left in the scene.
  if (removed) engine().destroy(**made, removeAfter);
}

void StickmanEnermies::bloodBurst() {
  copyEffect(effectBlood, 2, true);
  copyEffect(exploseBlood, 2, true);
}

void StickmanEnermies::scream() {
  // The upper bound has to be exclusive: it keeps the pick on clips 0 to 8 and off clip 9, the
  // death cry.
  playClip(engine().random().range(0, kScreamCount));
}

void StickmanEnermies::playClip(int index) {
  SoundControler* bank = SoundControler::Instance();
  if (!bank) return;
  if (index < 0 || static_cast<std::size_t>(index) >= bank->clipDieEnermies.size()) {
    engine::Log::line("StickmanEnermies: the sound bank has " + std::to_string(bank->clipDieEnermies.size()) +
                      " enemy clips; clip " + std::to_string(index) + " is missing");
    return;
  }
  bank->playOnce(bank->clipDieEnermies[static_cast<std::size_t>(index)]);
}

void StickmanEnermies::removeSelf() {
  // Set first, so contacts delivered before the destruction takes effect are ignored.
  gone_ = true;
  engine().destroy(gameObject());
}

void StickmanEnermies::ShowBone() {
  startRoutine(showBone());
}

// Timeline of one flash: shown at 0 s, red at 0.2 s, white at 0.4 s, hidden at 0.6 s.
engine::Routine StickmanEnermies::showBone() {
  setBonesActive(boneStickMan, true);
  co_await engine::WaitForSeconds{0.2f};
  tintBones(boneStickMan, engine::Color{1, 0, 0, 1});
  co_await engine::WaitForSeconds{0.2f};
  tintBones(boneStickMan, engine::Color{1, 1, 1, 1});
  co_await engine::WaitForSeconds{0.2f};
  setBonesActive(boneStickMan, false);
}
