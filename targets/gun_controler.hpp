#pragma once
// The gun an arena vehicle may carry: while the driver lives it fires on its own every `countFrame`
// seconds of game time, copying a muzzle flash and a bullet at the muzzle, pointing the gun's way.
// Stickmen read the current gun's `damage`.
#include "foundation/singleton.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class ComponentRegistry;
}

class GunControler : public Singleton<GunControler> {
 public:
  engine::ObjectRef posBullet;     // the muzzle
  engine::TemplateRef Bullet;      // copied for each shot
  engine::TemplateRef effectFire;  // muzzle flash, copied for each shot
  float frameFire = 0;             // seconds left until the next shot
  float countFrame = 2;            // seconds between shots
  int damage = 0;                  // health a bullet takes from a stickman

  void start() override;
  void update() override;

 private:
  friend void registerTargetsComponents(engine::ComponentRegistry& registry);

  void Fire();
  void copyAtMuzzle(const engine::TemplateRef& what);
};
