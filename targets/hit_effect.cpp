/*
 * Ties a one-shot particle effect to its object's active state: enabling starts the system and a
 * countdown, and the end of that countdown switches the object off.
 */
#include "targets/hit_effect.hpp"

#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

void HitEffect::onEnable() {
  // The search runs only while pars is unset, and timerMax is taken at that moment.
  if (!pars) {
    if (auto* system = gameObject().getComponent<engine::ParticleSystem>()) {
      pars = engine::Ref<engine::ParticleSystem>(system);
      timerMax = system->duration;
    }
  }
  if (auto* system = pars.get()) {
    system->play();
    timer = timerMax;
    isPlay = true;
  }
}

void HitEffect::update() {
  if (!isPlay) return;
  timer -= engine().time().deltaTime;
  if (timer < 0) {
    isPlay = false;
    gameObject().setActive(false);
  }
}

void HitEffect::onDisable() {
  if (auto* system = pars.get()) system->clear();
  timer = timerMax;
}

void HitEffect::bind(engine::TypeBuilder<HitEffect>& type) {
  type.name("HitControl");
}
