/*
 * Hands the scene name set on a button to a LoadExamples, which does the loading.
 */
#include "menus/load_example_button.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

void LoadExampleButton::btnLoadExample() {
  // The search result is not stored, so each press searches again.
  LoadExamples* target = loader ? loader.get() : engine().findFirst<LoadExamples>();
  if (!target) {
    engine::Log::line("LoadExampleButton on \"" + gameObject().path() + "\": no LoadExamples to load \"" + level +
                      "\"");
    return;
  }
  target->LoadExample(level);
}
