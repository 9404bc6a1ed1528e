/*
 * Builds an object from a template, strips it down to its shapes, and then moves its parts each
 * late update to the poses of a recorded track. Game time since the spawn picks the place on the
 * track, and index i means the same part in the rider and in the track.
 */
#include "platform/replay/ghost.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/scene_source.hpp"
#include "platform/render/shape_renderer.hpp"

namespace engine::replay {

namespace {
void strip(Engine& engine, GameObject& o, float alpha) {
  o.setTag("Untagged");
  // Walks a copy of the list, so destroying a component cannot upset the loop.
  for (auto& c : std::vector(o.components())) {
    if (auto* shape = dynamic_cast<ShapeRenderer*>(c.get())) {
      shape->setAlpha(alpha);
      // A cool, pale tint keeps the ghost apart from the player's own vehicle.
      shape->color = Color{0.75f, 0.9f, 1.0f, 1.0f};
      continue;
    }
    engine.destroyImmediate(*c);
  }
  for (auto& child : std::vector(o.children())) strip(engine, *child, alpha);
}
}  // namespace

double GhostRider::trackFrame() const {
  // Sixty frames to a second: half a second after the start gives 30.
  return (engine().time().time - startTime) * 60;
}

void GhostRider::lateUpdate() {
  if (!track) return;
  const double frame = trackFrame();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    GameObject* part = parts[i].get();
    if (!part) continue;
    const PoseTrack::Pose p = track->at(i, frame);
    // The track holds no depth, so the part keeps its own z.
    part->setPosition({p.x, p.y, part->position().z});
    part->setRotation(p.rotation);
  }
}

Result<GameObject*> spawnGhost(Engine& engine, const std::string& templatePath, std::shared_ptr<const PoseTrack> track,
                               float alpha) {
  if (!track || track->samples() == 0) return fail("the run has no poses to drive a ghost with");
  SceneSource* source = engine.sceneSource();
  if (!source) return fail("no content to make the ghost of " + templatePath + " from");
  auto built = source->buildTemplate(engine, templatePath);
  if (!built) return fail(built.error());
  std::shared_ptr<GameObject> root = std::move(built).value();
  // Stripped before it is adopted, so the scene does not take in the parts that are dropped.
  strip(engine, *root, alpha);
  root->setName("Ghost");
  GameObject& live = engine.adopt(root);
  auto& rider = live.addComponent<GhostRider>();
  rider.track = track;
  rider.startTime = engine.time().time;
  for (const std::string& path : track->parts) {
    GameObject* part = path.empty() ? &live : live.find(path);
    // Added even when nothing was found, or later parts would take the wrong poses.
    rider.parts.emplace_back(part);
  }
  // Poses the ghost at once instead of leaving it at the template's position until the next
  // update.
  rider.lateUpdate();
  return &live;
}

}  // namespace engine::replay
