/*
 * Registers the foundation components, and also the inspectable statics and damaged-save notices.
 */
#pragma once
#include "platform/content/component_registry.hpp"

void registerFoundationComponents(engine::ComponentRegistry& registry);
