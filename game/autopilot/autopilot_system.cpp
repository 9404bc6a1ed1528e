/*
 * Each late update turns one vehicle reading into a pedal choice and queues it as control events
 * on the engine's input. pedal_ mirrors what was last pushed, so events go out only when the
 * choice changes.
 */
#include "game/autopilot/autopilot_system.hpp"

#include <memory>

namespace autopilot {

AutopilotSystem& AutopilotSystem::of(engine::Engine& engine) {
  if (auto* existing = engine.system<AutopilotSystem>()) return *existing;
  return static_cast<AutopilotSystem&>(engine.addSystem(std::make_unique<AutopilotSystem>()));
}

void AutopilotSystem::setEnabled(engine::Engine& engine, bool on) {
  // Leaving early keeps a repeated switch-on from wiping the policy's memory in mid-drive.
  if (enabled_ == on) return;
  enabled_ = on;
  policy_.reset();
  if (!on) press(engine, Pedal::None);
}

void AutopilotSystem::press(engine::Engine& engine, Pedal pedal) {
  if (pedal == pedal_) return;
  // Let go of one control before holding the other: both held would count as gas.
  if (pedal_ == Pedal::Gas) engine.input().push(engine::ControlEvent{"gas", false});
  if (pedal_ == Pedal::Brake) engine.input().push(engine::ControlEvent{"brake", false});
  if (pedal == Pedal::Gas) engine.input().push(engine::ControlEvent{"gas", true});
  if (pedal == Pedal::Brake) engine.input().push(engine::ControlEvent{"brake", true});
  pedal_ = pedal;
}

void AutopilotSystem::sceneLoaded(engine::Engine& engine) {
  // Detaching makes the next late update search the new scene for its vehicle.
  probe_.detach();
  policy_.reset();
  if (enabled_) press(engine, Pedal::None);
}

void AutopilotSystem::lateUpdate(engine::Engine& engine) {
  if (!enabled_) return;
  // A pedal held when time stops stays held, because the early return releases nothing.
  const float dt = engine.time().deltaTime;
  // Paused or frozen after a finish: a player's hands rest too.
  if (dt <= 0) return;
  if (!probe_.attach(engine)) {
    press(engine, Pedal::None);
    return;
  }
  reading_ = probe_.read(engine);
  press(engine, policy_.decide(reading_, dt));
}

void switchPilot(engine::Engine& engine, bool on) {
  AutopilotSystem::of(engine).setEnabled(engine, on);
}

}  // namespace autopilot
