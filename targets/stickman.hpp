#pragma once
// A stickman enemy of the killer levels: a ragdoll whose parts stand still until it is hit, then fall
// loose. The vehicle's touch costs 10 health and earns kill score; a bullet costs the gun's damage;
// a touch that leaves the health at 0 or below kills (more score, coins outside bonus races, the
// stickman is removed), while the run lasts: once it has ended nothing more counts. Every hit flashes the bones, sprays
// blood and draws a scream. Objects tagged "bulk" knock it loose for nothing; a death hole swallows it for nothing.
#include <vector>

#include "foundation/process_statics.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class Stickman : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<Stickman>& type);

  // The vehicle's touch, a bullet's push on each part and a bulk's push on each part.
  static constexpr int kTouchDamage = 10;
  static constexpr float kBulletForce = 100000;
  static constexpr float kBulletTurnDegrees = 30;
  static constexpr engine::Vec2 kBulkForce{500, 10};
  // Screams are clips 0..8 of the sound bank's enemy clips; clip 9 is the death cry.
  static constexpr int kScreamCount = 9;
  static constexpr int kDeathCry = 9;

  engine::TemplateRef bloodSplash;       // blood splash at every hit
  std::vector<engine::ObjectRef> bones;  // the bone pictures, flashed by a hit
  bool hangs = false;                    // hangs: a hit lets go of hanger
  engine::ObjectRef hanger;              // what holds a swinging stickman up
  std::vector<engine::ObjectRef> parts;  // the ragdoll's parts, each with a body
  engine::TemplateRef bloodBurst;        // blood burst at every hit, with the splash
  int health = 100;                      // may go below 0

  void start() override;
  void onTriggerEnter(engine::Component& other) override;

  // True once it was killed or swallowed: it answers no further contact, also none delivered in the
  // same physics step before its removal takes effect.
  bool gone() const { return gone_; }

 private:
  void flashBones();
  engine::Routine flashBonesRoutine();
  void hitByBullet(engine::Component& bullet);
  void touchedByVehicle(const engine::GameObject& vehiclePart);
  void knockedByBulk();
  // Every part of the ragdoll switched to dynamic; with a push (and a turn) when given.
  void loosenParts(engine::Vec2 force, float turnDegrees);
  void sprayBlood();
  void scream();
  void playClip(int index);
  void addScore(int n);
  // Removes the stickman; nothing it does afterwards counts.
  void removeSelf();
  void copyEffect(const engine::TemplateRef& effect, float removeAfter, bool removed);

  bool gone_ = false;
};
