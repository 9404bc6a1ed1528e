/*
 * Turns trigger contacts into damage, physics and feedback. The tag of the touching object picks
 * the reaction: a death hole removes the stickman at once, while a bulk, a bullet or the vehicle
 * loosens it, flashes its bones and sprays blood. Hits, health, score and coins change only while
 * the run's ending is unclaimed; the physical reaction happens either way. Bullets lower health,
 * but only a vehicle touch checks it for a kill. Score and coins go through PlayerPrefs, and the
 * current ArenaMatch mirrors them for its labels.
 */
#include "targets/stickman.hpp"

#include <string>

#include "foundation/null_safe_ui.hpp"
#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "foundation/run_ending.hpp"
#include "foundation/sound_bank.hpp"
#include "match/arena_match.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/shape_renderer.hpp"
#include "targets/bullet.hpp"
#include "targets/gun.hpp"

namespace {

// Empty references in the list are skipped, so a bone that is gone does not stop the others.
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

// The bone pictures stay hidden until a hit flashes them. A stickman that does not hang forgets
// its hanger, whatever the scene file named.
void Stickman::start() {
  setBonesActive(bones, false);
  if (!hangs) hanger = engine::ObjectRef();
}

namespace {
// Once a run's ending is claimed (the driver died, the flag was reached) its wreck and its last
// bullets still knock the crowd about, but nothing more counts: no hits, kills, score or coins.
bool runEnded(const engine::GameObject* vehiclePart) {
  // A bullet brings no vehicle part, so the current match's vehicle stands in for it. With no
  // vehicle or no RunEnding to ask, the run counts as still going.
  if (!vehiclePart)
    if (ArenaMatch* match = ArenaMatch::current()) vehiclePart = match->vehicle.get();
  const RunEnding* ending = vehiclePart ? RunEnding::Of(*vehiclePart) : nullptr;
  return ending && ending->hasEnded();
}
}  // namespace

void Stickman::onTriggerEnter(engine::Component& other) {
  if (gone_) return;
  engine::GameObject& o = other.gameObject();
  // Tested first and left at once: a swallowed stickman gets a scream but no flash, score or
  // health change.
  if (o.compareTag("holedie")) {
    scream();
    removeSelf();
    return;
  }
  if (o.compareTag("bulk")) knockedByBulk();
  if (o.compareTag("bullet1")) hitByBullet(other);
  if (o.compareTag("Player")) touchedByVehicle(o);
}

void Stickman::knockedByBulk() {
  flashBones();
  loosenParts(kBulkForce, 0);
  sprayBlood();
}

void Stickman::hitByBullet(engine::Component& bulletCollider) {
  // One bullet hits once: a bullet already spent on something else in this physics step (its trigger
  // is off) passes on.
  if (!bulletCollider.enabled()) return;
  bulletCollider.setEnabled(false);
  SoundBank* bank = SoundBank::current();
  if (bank) bank->playOnce(bank->clipBox);
  // The hit effect is the one of the bullet that struck.
  if (Bullet* bullet = bulletCollider.gameObject().getComponentInParent<Bullet>())
    copyEffect(bullet->hitEffect, 0, false);
  if (hangs) setShown(hanger, false);
  engine().destroy(bulletCollider.gameObject());
  const bool counts = !runEnded(nullptr);
  if (counts) ++ProcessStatics::stickmanHits;
  scream();
  // Health may fall to 0 or below here without a kill. With health 100 and a gun damage of 40,
  // three bullets leave -20; the next counted vehicle touch makes it -30 and kills.
  if (Gun* gun = Gun::current(); gun && counts) health -= gun->damage;
  flashBones();
  loosenParts({kBulletForce, 0}, kBulletTurnDegrees);
  sprayBlood();
}

// Whether the touch counts is settled once, before anything changes. A hanging stickman is let go
// by hiding its hanger, and its parts are not switched here; a standing one has each part made
// dynamic. Both get their own body made dynamic.
void Stickman::touchedByVehicle(const engine::GameObject& vehiclePart) {
  const bool counts = !runEnded(&vehiclePart);
  if (counts) {
    ++ProcessStatics::stickmanHits;
    health -= kTouchDamage;
  }
  scream();
  if (hangs) {
    setShown(hanger, false);
  } else {
    for (const auto& part : parts)
      if (engine::GameObject* p = part.get()) makeDynamic(*p);
  }
  flashBones();
  makeDynamic(gameObject());
  sprayBlood();
  if (!counts) return;
  addScore(5);
  // From health 100 with no bullets, the tenth touch reaches 0 and kills: ten touches give 50
  // points and the kill 10 more.
  if (health > 0) return;

  ++ProcessStatics::stickmanKills;
  playClip(kDeathCry);
  addScore(10);
  ArenaMatch* controller = ArenaMatch::current();
  // The coins are stored before the label is set, because the label shows the number read back
  // from the store.
  if (controller && !controller->isBonusRace) {
    controller->coins = PlayerPrefs::AddInt(PrefKeys::Coins, 5);
    setNumber(controller->coinsLabel, PlayerPrefs::GetInt(PrefKeys::Coins));
  }
  sprayBlood();
  removeSelf();
}

void Stickman::loosenParts(engine::Vec2 force, float turnDegrees) {
  for (const auto& part : parts) {
    engine::GameObject* p = part.get();
    if (!p) continue;
    auto* body = p->getComponent<engine::Rigidbody2D>();
    if (body) {
      // The body turns dynamic before the push, since a force does not move a static or kinematic
      // body.
      body->setBodyType(engine::BodyType::Dynamic);
      if (force.x != 0 || force.y != 0) body->addForce(force);
    }
    // The turn adds to the present angle, so three bullets at 30 degrees turn a part by 90 in all,
    // besides what physics does.
    if (turnDegrees != 0) p->setLocalRotation(p->localRotation() + turnDegrees);
  }
}

void Stickman::addScore(int n) {
  const int score = PlayerPrefs::AddInt(PrefKeys::ScoreKill, n);
  if (ArenaMatch* controller = ArenaMatch::current()) {
    controller->killScore = score;
    if (auto* label = controller->scoreLabel.get())
      label->text = std::to_string(PlayerPrefs::GetInt(PrefKeys::ScoreKill));
  }
}

// With removed false the copy is left in the scene and removeAfter is ignored; the bullet's own
// hit effect is copied that way. An empty template is no error and makes nothing.
void Stickman::copyEffect(const engine::TemplateRef& effect, float removeAfter, bool removed) {
  if (effect.empty()) return;
  engine::GameObject& o = gameObject();
  auto made = engine().instantiate(effect.path, o.position().xy(), o.rotation());
  if (!made) {
    engine::Log::line("StickmanEnermies on \"" + o.path() + "\": no effect: " + made.error());
    return;
  }
  if (removed) engine().destroy(**made, removeAfter);
}

void Stickman::sprayBlood() {
  copyEffect(bloodSplash, 2, true);
  copyEffect(bloodBurst, 2, true);
}

void Stickman::scream() {
  playClip(engine().random().range(0, kScreamCount));
}

void Stickman::playClip(int index) {
  SoundBank* bank = SoundBank::current();
  if (!bank) return;
  // The sign is tested before the cast, as a negative index would become a huge unsigned one. A
  // short sound bank costs a log line, not a crash.
  if (index < 0 || static_cast<std::size_t>(index) >= bank->enemyCryClips.size()) {
    engine::Log::line("StickmanEnermies: the sound bank has " + std::to_string(bank->enemyCryClips.size()) +
                      " enemy clips; clip " + std::to_string(index) + " is missing");
    return;
  }
  bank->playOnce(bank->enemyCryClips[static_cast<std::size_t>(index)]);
}

void Stickman::removeSelf() {
  // Set before the destroy call, so contacts still delivered in this step return at the top of
  // onTriggerEnter.
  gone_ = true;
  engine().destroy(gameObject());
}

void Stickman::flashBones() {
  startRoutine(flashBonesRoutine());
}

// Runs 0.6 seconds in three equal steps: bones shown in their present colour, then red, then
// white, then hidden. The waits leave the game running between steps.
engine::Routine Stickman::flashBonesRoutine() {
  setBonesActive(bones, true);
  co_await engine::WaitForSeconds{0.2f};
  tintBones(bones, engine::Color{1, 0, 0, 1});
  co_await engine::WaitForSeconds{0.2f};
  tintBones(bones, engine::Color{1, 1, 1, 1});
  co_await engine::WaitForSeconds{0.2f};
  setBonesActive(bones, false);
}

void Stickman::bind(engine::TypeBuilder<Stickman>& type) {
  type.name("StickmanEnermies")
      .field("effectBlood", &Stickman::bloodSplash)
      .field("boneStickMan", &Stickman::bones)
      .field("isSwing", &Stickman::hangs)
      .field("DesBone", &Stickman::hanger)
      .field("stickmanener", &Stickman::parts)
      .field("exploseBlood", &Stickman::bloodBurst)
      .field("health", &Stickman::health);
}
