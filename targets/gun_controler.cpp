#include "targets/gun_controler.hpp"

#include "foundation/process_statics.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

void GunControler::start() {
  frameFire = countFrame;
}

void GunControler::update() {
  Fire();
}

void GunControler::Fire() {
  // A dead driver's gun is silent, and its countdown stands where it was.
  if (ProcessStatics::headhumanIsPlayerDie) return;
  frameFire -= engine().time().deltaTime;
  if (frameFire > 0) return;
  copyAtMuzzle(effectFire);
  copyAtMuzzle(Bullet);
  // What ran past 0 is dropped, so shots are never closer together than countFrame.
  frameFire = countFrame;
}

void GunControler::copyAtMuzzle(const engine::TemplateRef& what) {
  if (what.empty()) return;
  const engine::GameObject* muzzle = posBullet.get();
  const engine::Vec2 at = muzzle ? muzzle->position().xy() : gameObject().position().xy();
  auto made = engine().instantiate(what.path, at, gameObject().rotation());
  if (!made) engine::Log::line("GunControler on \"" + gameObject().path() + "\": cannot fire: " + made.error());
}
