/*
 * Enabling starts the particles and a countdown, update runs it down and deactivates the object,
 * and disabling clears leftover particles; with no particle system isPlay stays false, so the
 * object stays active.
 */
#include "targets/hit_control.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

void HitControl::onEnable() {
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

void HitControl::update() {
  if (!isPlay) return;
  timer -= engine().time().deltaTime;
  if (timer < 0) {
    isPlay = false;
    gameObject().setActive(false);
  }
}

void HitControl::onDisable() {
  if (auto* system = pars.get()) system->clear();
  timer = timerMax;
}
