#pragma once
// The gun an arena vehicle may carry: while the driver lives it fires on its own every `secondsBetweenShots`
// seconds of game time, copying a muzzle flash and a bullet at the muzzle, pointing the gun's way.
// Stickmen read the current gun's `damage`.
#include "foundation/scene_singleton.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class Gun : public SceneSingleton<Gun> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<Gun>& type);

  engine::ObjectRef muzzlePoint;       // the muzzle
  engine::TemplateRef bulletTemplate;  // copied for each shot
  engine::TemplateRef muzzleFlash;     // muzzle flash, copied for each shot
  float secondsToNextShot = 0;         // seconds left until the next shot
  float secondsBetweenShots = 2;       // seconds between shots
  int damage = 0;                      // health a bullet takes from a stickman

  void start() override;
  void update() override;

 private:
  void fire();
  void copyAtMuzzle(const engine::TemplateRef& what);

  double secondsSinceShot_ = 0;  // game time counted while the driver lives, since the last shot
};
