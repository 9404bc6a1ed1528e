#pragma once
// A device or simulation that runs at fixed points of every frame (physics, UI input, camera,
// rendering, the store's commit). The engine calls them in the order they were added.
namespace engine {

class Engine;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After input has been applied, before physics.
  virtual void beginFrame(Engine&) {}
  // Physics: the frame's game time to simulate.
  virtual void simulate(Engine&, float gameDelta) { (void)gameDelta; }
  // After physics and the start of the components made live since, before the per-frame steps: the
  // frame's input reaches them (UI hit testing and clicks, the focus, on-screen controls).
  virtual void deliverInput(Engine&) {}
  // After the per-frame steps and routines: animators, particles, the camera.
  virtual void lateUpdate(Engine&) {}
  virtual void render(Engine&) {}
  // Last thing of a frame, after destroys and a scene load: the store commits here.
  virtual void endFrame(Engine&) {}
  // A scene load is about to replace the scene, and it has just taken effect.
  virtual void sceneUnloading(Engine&) {}
  // Between the two: the old scene is gone (only the objects kept across loads are left) and the new
  // one, already named, is not live yet. A new scene starts from here on a clean slate.
  virtual void sceneCleared(Engine&) {}
  virtual void sceneLoaded(Engine&) {}
};

}  // namespace engine
