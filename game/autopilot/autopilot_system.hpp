#pragma once
// The autopilot in a running game: at the end of every frame it reads the survival vehicle and
// holds the on-screen "gas" or "brake" control (or neither) for the next frame, as a player's finger
// would. It drives whatever survival vehicle the loaded level has, and lets go of the pedals when
// switched off.
#include "game/autopilot/pedal_policy.hpp"
#include "game/autopilot/vehicle_probe.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/engine_system.hpp"

namespace autopilot {

class AutopilotSystem : public engine::EngineSystem {
 public:
  explicit AutopilotSystem(PilotSettings settings = {}) : policy_(settings) {}

  // The one of this engine, added (switched off) if it has none yet.
  static AutopilotSystem& of(engine::Engine& engine);

  void setEnabled(engine::Engine& engine, bool on);
  void setSettings(const PilotSettings& settings) { policy_ = PedalPolicy(settings); }
  bool enabled() const { return enabled_; }

  Pedal pedal() const { return pedal_; }
  const VehicleReading& reading() const { return reading_; }
  const VehicleProbe& probe() const { return probe_; }
  bool hasVehicle() const { return probe_.attached(); }

  void lateUpdate(engine::Engine& engine) override;
  void sceneLoaded(engine::Engine& engine) override;

 private:
  void press(engine::Engine& engine, Pedal pedal);

  PedalPolicy policy_;
  VehicleProbe probe_;
  VehicleReading reading_;
  Pedal pedal_ = Pedal::None;
  bool enabled_ = false;
};

// Switches the autopilot of the engine on or off (what the editor's autopilot test drive asks for).
void switchPilot(engine::Engine& engine, bool on);

}  // namespace autopilot
