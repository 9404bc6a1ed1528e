#pragma once
// What the survival match and the killer/bonus match both do: bring the chosen vehicle in under the
// camera, tell whether a scene can be loaded, leave the level for another scene, and hand the panel
// set button actions that outlive nothing they point at.
#include <string>

#include "match/panel_set.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/camera.hpp"

namespace engine {
class Engine;
}

namespace MatchSteps {

// Copies the vehicle template at the spawn point (the match's own place when it has none) and makes it
// the follow camera's target. Empty, and logged under `who`, when the template cannot be copied.
engine::ObjectRef bringInVehicle(engine::Component& match, const std::string& templatePath,
                                 const engine::ObjectRef& spawnPoint, const engine::Ref<engine::Camera>& camera,
                                 const char* who);

bool sceneExists(const engine::Engine& engine, const std::string& scene);
// True when the scene exists; otherwise logs that `who` stays where it is.
bool canLeaveTo(const engine::Engine& engine, const std::string& scene, const std::string& who);

// Leaves the level: time runs again, the click sounds, the loading cover shows (when set), the host
// hears the button's UI event and the scene is asked for.
void leaveFor(engine::Engine& engine, const std::string& scene, const char* uiEvent,
              const engine::ObjectRef& loadingCover = {});

// A button action for the panel set that calls `Handler` on the match, and does nothing once the match
// is gone.
template <auto Handler, class Match>
PanelSet::Action boundAction(Match& match) {
  return [target = engine::Ref<Match>(&match)] {
    if (Match* m = target.get()) (m->*Handler)();
  };
}

}  // namespace MatchSteps
