#pragma once
// The 2D physics of a running game: one Box2D world, stepped by the engine, that the physics
// components (Rigidbody2D, the colliders, WheelJoint2D, HingeJoint2D) fill with bodies, fixtures and
// joints while they are enabled. Components find it with engine.system<PhysicsWorld>().
//
// Time. simulate() adds the frame's game time to an accumulator and runs fixed steps of 1/60 s
// (8 velocity, 3 position iterations), at most a few a frame: a long stall is dropped rather than
// caught up. At time scale 0 nothing steps. The same inputs give bit-identical results.
//
// Each step, in order:
//   1. transforms moved by game code since the last exchange move their bodies (also dynamic ones:
//      turning a ragdoll part by 30 degrees turns its body); a scaled object rebuilds its colliders;
//   2. Box2D steps; trigger contacts that start are only queued (nothing is created or destroyed
//      inside Box2D's callbacks);
//   3. moving bodies write their pose back to their object, parents before children;
//   4. the queued trigger contacts are delivered (see below). Handlers may disable or destroy
//      anything, the other side included: every handle is tested before each call.
//
// Trigger contacts. When a collider and a trigger start to overlap, onTriggerEnter(otherCollider) is
// called on every enabled component of the collider's own object and of its body's object (each
// component once), for both sides. A pair of colliders reports once per start, however many Box2D
// contacts it is made of (an edge chain touches a wheel edge by edge). Contacts that started in the
// same step are all delivered, even if an earlier handler disabled one of the colliders.
// Box2D only makes contacts where at least one side is a dynamic body: a trigger that moves by its
// transform and must sense static or kinematic things (a bullet) is a dynamic body with gravityScale 0.
//
// Collision filtering, three rules that all must let a pair through:
//   - categories: every collider is of one category 0..15 (default 0) and has a mask of the
//     categories it touches (default all), Box2D's filter data on its fixtures; a pair is made only
//     when each side's mask takes the other's category. Content uses them to keep pairs that no
//     contact handler reads and no body pushes (a sensor and what it never reacts to) from being made.
//   - layers: every collider has a layer 0..15 (default 0); setLayersCollide(a, b, false) stops
//     colliders of layer a touching those of layer b (triggers included).
//   - groups: colliders with the same non-zero `group` that belong to the same object tree never
//     touch each other. The tree is the outermost object above the collider that carries a
//     Rigidbody2D (a vehicle's chassis, a stickman's root), so a vehicle template gives all its parts
//     group 1 and every copy of it keeps to itself while still hitting other copies and the level.
//
// The debug overlay draws every shape, joint and touching contact point through a DebugDrawing while
// the flag (setDebugDraw) is on; the runtime puts it in the rendered frame (PhysicsDebugLayer).
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/engine_system.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/physics/body_record.hpp"

namespace engine {

class Engine;
class GameObject;
class Rigidbody2D;
class Collider2D;
class Joint2D;
class PhysicsDebugOverlay;

class PhysicsWorld : public EngineSystem {
 public:
  struct Settings {
    Vec2 gravity{0, -9.81f};
    double fixedStep = 1.0 / 60;
    int velocityIterations = 8;
    int positionIterations = 3;
    int maxStepsPerFrame = 4;
  };
  static constexpr int kLayerCount = 16;

  explicit PhysicsWorld(Engine& engine);
  PhysicsWorld(Engine& engine, Settings settings);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void simulate(Engine& engine, float gameDelta) override;
  // An empty world is made anew for each scene (see the definition for why).
  void sceneCleared(Engine& engine) override;

  // Runs one fixed step now, with its transform exchange and contact deliveries.
  void step();
  const Settings& settings() const { return settings_; }
  std::uint64_t stepCount() const { return steps_; }
  // Wall-clock seconds the last frame's steps took (transform exchange, Box2D, contact deliveries);
  // 0 for a frame that ran no step. For the benchmarks.
  double lastFrameSeconds() const { return lastFrameSeconds_; }
  // The part of it spent inside Box2D's own world step, so benchmarks can weigh the engine's share.
  double lastFrameBox2dSeconds() const { return lastFrameBox2dSeconds_; }

  Vec2 gravity() const;
  void setGravity(Vec2 gravity);

  // Layers 0..15; every pair collides until told otherwise. Out-of-range layers are refused (logged).
  void setLayersCollide(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;

  // The automation driver's contact: both sides are told, as a trigger contact start would.
  void deliverContact(Collider2D& a, Collider2D& b);

  void setDebugDraw(bool on) { debugDraw_ = on; }
  bool debugDraw() const { return debugDraw_; }
  PhysicsDebugOverlay& debugOverlay() { return *overlay_; }

  // Bodies the world holds now (one per enabled Rigidbody2D, one per collider with no body above it).
  std::size_t bodyCount() const { return bodies_.size(); }
  // The Box2D world, for drawing and inspection. Change it only through the components.
  const b2World& box2d() const { return *world_; }

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  friend class Joint2D;

  class ContactHandler;
  struct ContactEvent {
    Ref<Collider2D> a, b;
    ObjectRef aBody, bBody;
  };

  // ---- used by the components ----
  physics::BodyRecord* createBody(Rigidbody2D& rigidbody);
  void destroyBody(physics::BodyRecord* record);
  // Builds (or rebuilds) a collider's shapes on the body it belongs to. keepTouching: an overlap
  // that goes on through the rebuild is not reported again.
  void attachCollider(Collider2D& collider, bool keepTouching = false);
  void detachCollider(Collider2D& collider);
  void jointEnabled(Joint2D& joint);
  void jointDisabled(Joint2D& joint);
  void jointLost(Joint2D& joint);  // Box2D removed it with one of its bodies
  void jointMade(Joint2D& joint);
  void refreshWheelFlag(b2Body* body);
  void applyMass(physics::BodyRecord& record);
  void changeBodyType(physics::BodyRecord& record, b2BodyType type);
  void keepTouches(Collider2D& collider);
  void teleport(physics::BodyRecord& record, Vec2 position);

  void connectWorld();

  // ---- the step ----
  void exchangeTransforms();
  void refreshHierarchy();
  void followTransform(physics::BodyRecord& record);
  void writeBack();
  void deliverQueued();
  void deliver(const ContactEvent& event);
  void tellSide(const Ref<Collider2D>& self, const ObjectRef& bodyObject, const Ref<Collider2D>& other);
  void retryPendingJoints(bool reportProblems);

  enum class Change { None, Pose, Scale, Structure };
  Change compareSnapshot(const physics::BodyRecord& record) const;
  void takeSnapshot(physics::BodyRecord& record) const;
  void placeObject(GameObject& object, const b2Vec2& position, float angle) const;
  // Continuous collision against moving bodies for wheels, bodies that ask for it and fast ones.
  void updateContinuous(physics::BodyRecord& record, const b2Vec2& pendingForce);
  void forceAdded(physics::BodyRecord& record, const b2Vec2& force);
  physics::BodyRecord* resolveBodyFor(const Collider2D& collider) const;
  physics::BodyRecord* bodyOn(const GameObject& object) const;  // its Rigidbody2D's, if enabled
  physics::BodyRecord* makeColliderBody(Collider2D& collider);
  // A Box2D body for `object` with its record, kept in creation order (null `rigidbody` for the
  // static body of loose colliders).
  physics::BodyRecord* addBody(const b2BodyDef& def, GameObject& object, Rigidbody2D* rigidbody);
  void insertSorted(physics::BodyRecord* record);
  void rehomeColliders(GameObject& subtreeRoot);

  static std::uint64_t pairKey(const Collider2D& a, const Collider2D& b);

  Engine& engine_;
  Settings settings_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactHandler> handler_;
  std::unique_ptr<PhysicsDebugOverlay> overlay_;

  std::vector<std::unique_ptr<physics::BodyRecord>> bodies_;            // by (depth, sequence)
  std::unordered_map<const GameObject*, physics::BodyRecord*> bodyOf_;  // objects with an enabled Rigidbody2D
  std::vector<Joint2D*> pendingJoints_;                                 // enabled, waiting for a body
  std::unordered_map<std::uint64_t, int> touching_;                     // trigger pair -> Box2D contacts touching
  // Pairs whose contacts Box2D dropped and makes again (a type switch, a reshape): their next start,
  // within two steps, is the same overlap going on. Pair -> last step it may come in.
  std::unordered_map<std::uint64_t, std::uint64_t> resumed_;
  std::vector<ContactEvent> queued_;
  std::uint16_t layerMask_[kLayerCount];

  double accumulator_ = 0;
  std::uint64_t steps_ = 0;
  double lastFrameSeconds_ = 0;
  double lastFrameBox2dSeconds_ = 0;
  std::uint64_t sequence_ = 0;
  std::uint64_t pass_ = 0;
  std::uint32_t nextColliderId_ = 1;
  bool hierarchyDirty_ = false;
  bool wheelFlagsDirty_ = false;
  bool debugDraw_ = false;
};

}  // namespace engine
