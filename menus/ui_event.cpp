/*
 * Looks up the host bridge on each call, keeping no pointer between presses.
 */
#include "menus/ui_event.hpp"

#include "platform/core/engine.hpp"
#include "platform/host/host_bridge.hpp"

void ReportUiEvent(engine::Engine& engine, std::string_view name) {
  if (auto* host = engine.service<engine::HostBridge>()) host->reportUiEvent(name);
}
