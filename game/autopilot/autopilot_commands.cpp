#include "game/autopilot/autopilot_commands.hpp"

#include "game/autopilot/autopilot_system.hpp"

namespace autopilot {

void addAutopilotCommands(engine::Driver& driver) {
  //   autopilot on       the autopilot works the pedals of the level's survival vehicle from now on
  //   autopilot off      it lets go of them
  //   autopilot status   answers what it sees and does
  driver.addCommand("autopilot", [&driver](const engine::Driver::Args& a) -> engine::Result<void> {
    if (a.words.size() != 1) return engine::fail("usage: autopilot on|off|status");
    engine::Engine& engine = driver.runtime().engine();
    AutopilotSystem& pilot = AutopilotSystem::of(engine);
    const std::string& what = a.words[0];
    if (what == "on" || what == "off") {
      pilot.setEnabled(engine, what == "on");
      return {};
    }
    if (what != "status") return engine::fail("autopilot takes on, off or status, got \"" + what + "\"");
    const VehicleReading& r = pilot.reading();
    nlohmann::json status = {
        {"enabled", pilot.enabled()}, {"vehicle", pilot.hasVehicle()}, {"pedal", pedalName(pilot.pedal())}};
    if (pilot.hasVehicle()) {
      const engine::Vec2 at = pilot.probe().position();
      status["position"] = {at.x, at.y};
      status["pitch"] = r.pitch;
      status["angularVelocity"] = r.angularVelocity;
      status["speed"] = {r.speedX, r.speedY};
      status["wheelsOnGround"] = {r.backWheelOnGround, r.frontWheelOnGround};
    }
    driver.answer(status);
    return {};
  });
}

}  // namespace autopilot
