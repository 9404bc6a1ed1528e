/*
 * Looks the bridge up on each call, so no pointer is kept.
 */
#include "foundation/ui_event.hpp"

#include "platform/core/engine.hpp"
#include "platform/host/host_bridge.hpp"

void reportUiEvent(engine::Engine& engine, std::string_view name) {
  if (auto* host = engine.service<engine::HostBridge>()) host->reportUiEvent(name);
}
