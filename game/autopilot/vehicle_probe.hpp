#pragma once
// Reads the vehicle of the running level the way a player sees it: the body's pitch, turn and speed
// from its physics body, whether its hindmost and foremost wheels touch something solid, and the
// ground under it and where it would come down (rays cast into the physics world, past the vehicle's
// own parts). The vehicle is the survival one of a survival level, or the arena vehicle of a killer
// map or bonus race, however many wheels it has.
#include <vector>

#include "game/autopilot/pedal_policy.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/physics/rigidbody2d.hpp"

class b2Body;

namespace engine {
class PhysicsWorld;
}

namespace autopilot {

class VehicleProbe {
 public:
  // Finds the vehicle in the loaded level; false while there is none (yet).
  bool attach(engine::Engine& engine);
  // Still looking at a live vehicle.
  bool attached() const;
  void detach();

  VehicleReading read(engine::Engine& engine) const;
  engine::Vec2 position() const;
  engine::GameObject* vehicle() const;

 private:
  // The vehicle's own bodies, which rays look through, as they are at the start of a reading.
  void gatherOwnBodies() const;
  struct Hit {
    bool found = false;
    engine::Vec2 point;
    float slope = 0;     // degrees, of the surface hit
    bool loose = false;  // a body that moves (bridge planks, crates, bales)
  };
  // The first solid surface straight below a world point, within `depth` metres.
  Hit groundBelow(engine::PhysicsWorld* physics, engine::Vec2 from, float depth) const;
  float slopeAround(engine::PhysicsWorld* physics, float x, float fromY, bool& seen) const;
  static bool touching(const engine::Rigidbody2D* wheel);

  engine::ComponentRefBase controller_;  // the vehicle's SurvivalVehicle or ArenaVehicle
  engine::Ref<engine::Rigidbody2D> chassis_, backWheel_, frontWheel_;
  std::vector<engine::Ref<engine::Rigidbody2D>> parts_;
  mutable std::vector<const b2Body*> ownBodies_;
};

}  // namespace autopilot
