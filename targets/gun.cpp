#include "targets/gun.hpp"

#include "foundation/process_statics.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

void Gun::start() {
  secondsToNextShot = secondsBetweenShots;
}

void Gun::update() {
  fire();
}

void Gun::fire() {
  // A dead driver's gun is silent, and its countdown stands where it was.
  if (ProcessStatics::driverDied) return;
  secondsToNextShot -= engine().time().deltaTime;
  if (secondsToNextShot > 0) return;
  copyAtMuzzle(muzzleFlash);
  copyAtMuzzle(bulletTemplate);
  // What ran past 0 is dropped, so shots are never closer together than secondsBetweenShots.
  secondsToNextShot = secondsBetweenShots;
}

void Gun::copyAtMuzzle(const engine::TemplateRef& what) {
  if (what.empty()) return;
  const engine::GameObject* muzzle = muzzlePoint.get();
  const engine::Vec2 at = muzzle ? muzzle->position().xy() : gameObject().position().xy();
  auto made = engine().instantiate(what.path, at, gameObject().rotation());
  if (!made) engine::Log::line("GunControler on \"" + gameObject().path() + "\": cannot fire: " + made.error());
}

void Gun::bind(engine::TypeBuilder<Gun>& type) {
  type.name("GunControler")
      .field("posBullet", &Gun::muzzlePoint)
      .field("Bullet", &Gun::bulletTemplate)
      .field("effectFire", &Gun::muzzleFlash)
      .field("frameFire", &Gun::secondsToNextShot)
      .field("countFrame", &Gun::secondsBetweenShots)
      .field("damage", &Gun::damage);
}
