#pragma once
// The head of a vehicle's driver. When its trigger touches the ground or an obstacle the driver dies:
// a cry, blood, the trigger goes off, and one second later the fail panel of the running mode.
// `headhuman` serves the survival vehicle (isFree) and the arena vehicles, and owns the process-wide
// flag that tells the guns the driver is dead.
#include "foundation/process_statics.hpp"
#include "foundation/singleton.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"
#include "platform/physics/colliders.hpp"

class headhuman : public Singleton<headhuman> {
 public:
  engine::TemplateRef blood;
  engine::Ref<engine::CircleCollider2D> cicleCheck;
  engine::Ref<engine::AudioSource> adPlay;
  // True once the driver has died; the guns do not fire while it is set. Only the killer and bonus
  // controller's buttons put it back.
  static inline bool& isPlayerDie = ProcessStatics::headhumanIsPlayerDie;
  bool isFree = false;  // survival vehicle: the survival fail panel

  void onTriggerEnter(engine::Component& other) override;
  bool dead() const { return dead_; }

 private:
  void WaitDie();
  engine::Routine waitDie();
  bool dead_ = false;
};

// The simpler head of killer and bonus vehicles: leaves isPlayerDie alone and freezes the game before
// the fail panel.
class headhuman1 : public engine::Component {
 public:
  engine::TemplateRef blood;
  engine::Ref<engine::CircleCollider2D> cicleCheck;
  engine::Ref<engine::AudioSource> adPlay;

  void onTriggerEnter(engine::Component& other) override;
  bool dead() const { return dead_; }

 private:
  void WaitDie();
  engine::Routine waitDie();
  bool dead_ = false;
};
