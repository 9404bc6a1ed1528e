/*
 * Holds the steps by which a match begins and ends, with no state of its own. A match calls
 * bringInVehicle once at its start. On the way out it asks canLeaveTo first and calls leaveFor
 * after that, since leaveFor does not check the scene itself.
 */
#include "match/match_steps.hpp"

#include "foundation/null_safe_ui.hpp"
#include "foundation/sound_switch.hpp"
#include "foundation/ui_event.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/fx/camera_follow.hpp"

namespace MatchSteps {

engine::ObjectRef bringInVehicle(engine::Component& match, const std::string& templatePath,
                                 const engine::ObjectRef& spawnPoint, const engine::Ref<engine::Camera>& camera,
                                 const char* who) {
  engine::GameObject& self = match.gameObject();
  // Only the position comes from the spawn point; the rotation is the match object's own in both
  // cases.
  const engine::Vec2 at = spawnPoint ? spawnPoint->position().xy() : self.position().xy();
  auto made = match.engine().instantiate(templatePath, at, self.rotation());
  if (!made) {
    engine::Log::line(std::string(who) + ": no vehicle \"" + templatePath +
                      "\" to bring into the level: " + made.error());
    return {};
  }
  engine::ObjectRef vehicle(*made);
  engine::CameraFollow* follow = nullptr;
  if (auto* c = camera.get()) follow = c->gameObject().getComponentInChildren<engine::CameraFollow>();
  // A camera that cannot follow is no reason to fail: the vehicle is already in the level and is
  // still returned.
  if (!follow) {
    engine::Log::line(std::string(who) + ": no CameraFollow on mainCamera or below it; the camera stays put");
    return vehicle;
  }
  follow->addTarget(vehicle, 1, 1, 0, {0, 0});
  return vehicle;
}

bool sceneExists(const engine::Engine& engine, const std::string& scene) {
  const engine::SceneSource* source = engine.sceneSource();
  // An engine without a scene source counts as having no scenes, so canLeaveTo then refuses.
  return source && source->sceneExists(scene);
}

bool canLeaveTo(const engine::Engine& engine, const std::string& scene, const std::string& who) {
  if (sceneExists(engine, scene)) return true;
  engine::Log::line(who + ": the scene \"" + scene + "\" does not exist; staying in \"" + engine.sceneName() + "\"");
  return false;
}

void leaveFor(engine::Engine& engine, const std::string& scene, const char* uiEvent,
              const engine::ObjectRef& loadingCover) {
  // A level left from its pause panel is still at time scale 0 here.
  engine.setTimeScale(1);
  SoundSwitch::PlayClick();
  setShown(loadingCover, true);
  reportUiEvent(engine, uiEvent);
  // Asked for last, so that the cover is up and the event reported before the scene change begins.
  engine.loadScene(scene);
}

}  // namespace MatchSteps
