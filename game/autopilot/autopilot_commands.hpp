#pragma once
// The automation driver's `autopilot` command: the autopilot drives the survival vehicle.
#include "platform/automation/driver.hpp"

namespace autopilot {

// Adds `autopilot on|off|status` to the driver.
void addAutopilotCommands(engine::Driver& driver);

}  // namespace autopilot
