#include "targets/gun.hpp"

#include "foundation/process_statics.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace {
// Far below a frame: sums of single-precision frame times land a hair either side of the interval.
constexpr double kShotTolerance = 1e-6;
}  // namespace

void Gun::start() {
  secondsSinceShot_ = 0;
  secondsToNextShot = secondsBetweenShots;
}

void Gun::update() {
  fire();
}

void Gun::fire() {
  // A dead driver's gun is silent, and its countdown stands where it was.
  if (ProcessStatics::driverDied) return;
  // Counted up from the last shot in double precision, so a shot falls on the first frame at which
  // the interval has passed (a single-precision countdown by 1/60 stops just above 0 and fires a
  // frame late, every shot).
  secondsSinceShot_ += engine().time().deltaTime;
  secondsToNextShot = static_cast<float>(secondsBetweenShots - secondsSinceShot_);
  if (secondsSinceShot_ + kShotTolerance < secondsBetweenShots) return;
  copyAtMuzzle(muzzleFlash);
  copyAtMuzzle(bulletTemplate);
  // What ran past the interval is dropped, so shots are never closer together than secondsBetweenShots.
  secondsSinceShot_ = 0;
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
