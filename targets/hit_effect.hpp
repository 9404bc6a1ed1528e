#pragma once
// A hit effect that switches itself off: each time its object is activated it plays the particle
// system on that object once, for the system's duration in game time, then deactivates the object.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/fx/particle_system.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class HitEffect : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<HitEffect>& type);

  void onEnable() override;
  void update() override;
  void onDisable() override;

  // For inspection: whether a play is counting down, and how long it has left.
  bool playing() const { return isPlay; }
  float remaining() const { return timer; }

 private:
  engine::Ref<engine::ParticleSystem> pars;
  bool isPlay = false;
  float timer = 0;
  float timerMax = 0;
};
