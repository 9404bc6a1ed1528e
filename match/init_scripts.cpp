/*
 * Runs Init on the shared panels at scene start, if there are any.
 */
#include "match/init_scripts.hpp"

#include "match/canvas_panel_single.hpp"

void InitScripts::start() {
  if (CanvasPanelSingle* panels = CanvasPanelSingle::Instance()) panels->Init();
}
