#pragma once
// The head of a vehicle's driver. When its trigger touches the ground or an obstacle the driver dies:
// a cry, blood, the trigger goes off, and one second later the fail panel of the running mode.
// `DriverHead` serves the survival vehicle (isSurvivalVehicle) and the arena vehicles, and owns the process-wide
// flag that tells the guns the driver is dead.
#include "foundation/process_statics.hpp"
#include "foundation/scene_singleton.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/physics/colliders.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class DriverHead : public SceneSingleton<DriverHead> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<DriverHead>& type);

  engine::TemplateRef blood;
  engine::Ref<engine::CircleCollider2D> headTrigger;
  engine::Ref<engine::AudioSource> crySource;
  bool isSurvivalVehicle = false;  // survival vehicle: the survival fail panel

  void onTriggerEnter(engine::Component& other) override;
  bool dead() const { return dead_; }

 private:
  void startDying();
  engine::Routine dyingRoutine();
  bool dead_ = false;
};

// The simpler head of killer and bonus vehicles: leaves isPlayerDie alone and freezes the game before
// the fail panel.
class ArenaDriverHead : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<ArenaDriverHead>& type);

  engine::TemplateRef blood;
  engine::Ref<engine::CircleCollider2D> headTrigger;
  engine::Ref<engine::AudioSource> crySource;

  void onTriggerEnter(engine::Component& other) override;
  bool dead() const { return dead_; }

 private:
  void startDying();
  engine::Routine dyingRoutine();
  bool dead_ = false;
};

// The driver riding on a vehicle, whichever of the two heads it has: its blood and its cry (null when
// the vehicle carries no head).
struct DriverParts {
  const engine::TemplateRef* blood = nullptr;
  engine::AudioSource* cry = nullptr;
};
DriverParts driverOf(const engine::GameObject& vehicle);
