/*
 * Runs on each start of this component, so the shared panel set is initialised again then.
 */
#include "match/panel_set_startup.hpp"

#include "match/panel_set.hpp"
#include "platform/content/component_registry.hpp"

void PanelSetStartup::start() {
  if (PanelSet* panels = PanelSet::findOrCreate()) panels->init();
}

void PanelSetStartup::bind(engine::TypeBuilder<PanelSetStartup>& type) {
  type.name("InitScripts");
}
