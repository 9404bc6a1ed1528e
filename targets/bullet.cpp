/*
 * Moves the bullet each frame and settles what it strikes. A hit plays a sound, leaves an effect
 * and goes through spend(), which switches the trigger off and asks for removal; spent() is
 * checked first on every contact, so one bullet settles one hit. A bullet that strikes nothing is
 * removed when its lifetime runs out.
 */
#include "targets/bullet.hpp"

#include "foundation/sound_bank.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider2d.hpp"

namespace {

bool HasAnyTag(const engine::GameObject& o, std::initializer_list<const char*> tags) {
  for (const char* tag : tags)
    if (o.compareTag(tag)) return true;
  return false;
}

void PlayOnce(engine::SoundRef SoundBank::*clip) {
  // The clip is named by member pointer and read from the current bank at the moment of playing;
  // without a bank the sound is skipped.
  if (SoundBank* bank = SoundBank::current()) bank->playOnce(bank->*clip);
}

}  // namespace

void Bullet::start() {
  PlayOnce(&SoundBank::clipFire);
}

void Bullet::update() {
  engine::GameObject& o = gameObject();
  // Scaled by frame time so speed does not depend on frame rate: a frame of 0.02 seconds moves the
  // bullet 2 units.
  const engine::Vec2 step = o.transformDirection({1, 0}) * (kSpeed * engine().time().deltaTime);
  o.setPosition(o.position() + engine::Vec3{step.x, step.y, 0});
  // Its life is counted from its first frame; asking again later would change nothing.
  if (!removalAsked_) {
    removalAsked_ = true;
    engine().destroy(o, kLifetime);
  }
}

bool Bullet::spent() const {
  if (spent_) return true;
  // A stickman that took the bullet switched its trigger off.
  const auto* trigger = gameObject().getComponent<engine::Collider2D>();
  // A bullet without a collider counts as unspent here; only its own flag can then mark it.
  return trigger && !trigger->enabled();
}

void Bullet::spend() {
  spent_ = true;
  if (auto* trigger = gameObject().getComponent<engine::Collider2D>()) trigger->setEnabled(false);
  engine().destroy(gameObject());
}

void Bullet::onTriggerEnter(engine::Component& other) {
  if (spent()) return;
  engine::GameObject& o = other.gameObject();
  // Ground, bulk and car only stop the bullet; box and stone are looked at again below.
  if (HasAnyTag(o, {"ground", "bulk", "box", "stone", "car"})) {
    PlayOnce(&SoundBank::clipBox);
    copyHere(hitEffect);
    spend();
  }
  // A bomb goes off once: one already set off in this physics step (its trigger is off) is spent.
  if (o.compareTag("bomb") && other.enabled()) {
    other.setEnabled(false);
    PlayOnce(&SoundBank::clipBomb);
    copyHere(bombBlast);
    spend();
    engine().destroy(o);
  }
  if (o.compareTag("box")) engine().destroy(o);
  // The flag matters only for stones, since the line above removes a box either way.
  if ((o.compareTag("box") || o.compareTag("stone")) && breaksStones) engine().destroy(o);
}

void Bullet::copyHere(const engine::TemplateRef& effect) {
  if (effect.empty()) return;
  engine::GameObject& o = gameObject();
  auto made = engine().instantiate(effect.path, o.position().xy(), o.rotation());
  // A failed copy is only logged, and the caller still spends the bullet.
  if (!made) engine::Log::line("BulletControler: no hit effect: " + made.error());
}

void Bullet::bind(engine::TypeBuilder<Bullet>& type) {
  type.name("BulletControler")
      .field("bulletBox", &Bullet::hitEffect)
      .field("effectTnt", &Bullet::bombBlast)
      .field("isDesTroy", &Bullet::breaksStones);
}
