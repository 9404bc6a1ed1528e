#pragma once
// The engine: the objects of the loaded scene and those kept across loads, their lifecycle, time,
// timed routines, input, the systems that run each frame, and scene loading.
//
// A frame, in order: input → physics → start of components → the input reaches them (host messages,
// UI clicks and focus) → update of components → routines → late update (camera, animators,
// particles) → render → end-of-frame routines → deferred destroys → a requested scene load → end of
// frame (the store commits).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/application.hpp"
#include "platform/core/component.hpp"
#include "platform/core/engine_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/input.hpp"
#include "platform/core/random.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/result.hpp"
#include "platform/core/routine_scheduler.hpp"
#include "platform/core/scene_source.hpp"
#include "platform/core/tag_census.hpp"
#include "platform/core/time.hpp"

namespace engine {

class Engine {
 public:
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The engine that runs the game on this thread (the most recently made one still alive).
  static Engine* current();

  // ---- Time ----
  const FrameTime& time() const { return time_; }
  float timeScale() const { return time_.timeScale; }
  // Read at once; the frame's delta uses it from the next frame on. Negative or non-finite values are
  // refused.
  void setTimeScale(float scale);

  Input& input() { return input_; }
  Random& random() { return random_; }
  Application& app() { return app_; }
  RoutineScheduler& routines() { return routines_; }

  // ---- Services: engine facilities found by type (the store, the host bridge, audio ...) ----
  template <class T>
  void provide(T* service) {
    services_[std::type_index(typeid(T))] = service;
  }
  template <class T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Systems run in the order they were added; the engine owns them.
  EngineSystem& addSystem(std::unique_ptr<EngineSystem> system);
  template <class T>
  T* system() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  void setSceneSource(SceneSource* source) { source_ = source; }
  SceneSource* sceneSource() const { return source_; }

  // ---- Objects ----
  // A new empty object, live at once: a root of the loaded scene, or a child of parent.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Makes a built tree live as a root of the loaded scene (awake and enable its components).
  GameObject& adopt(std::shared_ptr<GameObject> root);
  // A copy of a template, placed at a world position and rotation, live at once.
  Result<GameObject*> instantiate(const std::string& templatePath, Vec2 position, float rotationDegrees,
                                  GameObject* parent = nullptr);

  // Destroys at the end of this frame / after a delay in game time / now. Reads as empty at once.
  void destroy(GameObject& object);
  void destroy(GameObject& object, float delaySeconds);
  void destroyImmediate(GameObject& object);
  void destroy(Component& component);
  void destroyImmediate(Component& component);
  // Keeps the object's root alive across scene loads.
  void keepAcrossLoads(GameObject& object);

  const std::vector<std::shared_ptr<GameObject>>& sceneRoots() const { return sceneRoots_; }
  const std::vector<std::shared_ptr<GameObject>>& keptRoots() const { return keptRoots_; }
  // A slash path of names from a root object: roots of the loaded scene first, then the kept ones.
  GameObject* findByPath(std::string_view path) const;
  std::vector<GameObject*> findWithTag(std::string_view tag) const;
  // The count of objects by tag that findWithTag consults first.
  const std::shared_ptr<TagCensus>& tagCensus() const { return tags_; }
  // The first component of type T on an active object, the loaded scene first, then kept objects.
  template <class T>
  T* findFirst() const {
    T* found = nullptr;
    forEachActiveObject([&](GameObject& o) {
      found = o.getComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> findAll() const {
    std::vector<T*> out;
    forEachActiveObject([&](GameObject& o) {
      for (auto* c : o.getComponents<T>()) out.push_back(c);
      return false;
    });
    return out;
  }
  // The same by registered type name.
  Component* findFirstByTypeName(std::string_view typeName) const;
  // Visits active objects depth first until the visitor (bool(GameObject&)) returns true. A template,
  // not a std::function: lookups walk the whole scene every frame, and each object visited would
  // otherwise cost two indirect calls.
  template <class Visit>
  void forEachActiveObject(Visit&& visit) const {
    for (auto* list : {&sceneRoots_, &keptRoots_})
      for (auto& r : *list)
        if (walkActive(*r, visit)) return;
  }
  // Visits every live object (active or not), with a visitor void(GameObject&).
  template <class Visit>
  void forEachObject(Visit&& visit) const {
    for (auto* list : {&sceneRoots_, &keptRoots_})
      for (auto& r : *list) walkAll(*r, visit);
  }

  // ---- Scenes ----
  // Asks for a scene; it replaces the loaded one at the end of the frame. An unknown or bad scene is
  // logged and the current one stays.
  void loadScene(std::string name);
  // Makes a requested load take effect now, between frames, as the end of a frame would (tools).
  void applyRequestedSceneLoad() { applySceneLoad(); }
  // Loads at once (start-up, tools). Returns the error and keeps the current scene on failure.
  Result<void> loadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  bool sceneLoadPending() const { return !pendingScene_.empty(); }
  // Told the scene's name after each load has taken effect. Returns an id for removal.
  int addSceneLoadedListener(std::function<void(const std::string&)> listener);
  void removeSceneLoadedListener(int id);
  // The number of scene loads that have taken effect (a tool waits on this).
  std::uint64_t sceneLoadCount() const { return sceneLoads_; }
  // Why the last requested load did not take effect (empty after a load that did).
  const std::string& lastSceneError() const { return lastSceneError_; }

  // ---- Frames ----
  // Runs one frame of the given real duration.
  void step(double unscaledDelta);
  // Messages from the host arrive through input and are handed to this handler.
  void setHostHandler(std::function<void(const std::string&)> handler) { hostHandler_ = std::move(handler); }

  // ---- Used by GameObject and Component ----
  void objectActivated(GameObject& object);     // became active in the hierarchy
  void objectDeactivating(GameObject& object);  // about to stop being active in the hierarchy
  void componentEnabledChanged(Component& component);
  void componentAttached(Component& component);
  // Takes a root out of the root lists (it is being re-parented); the caller holds it.
  std::shared_ptr<GameObject> takeRoot(GameObject& root);

 private:
  template <class Visit>
  static bool walkActive(GameObject& o, Visit& visit) {
    if (o.destroyed() || !o.activeSelf()) return false;
    if (visit(o)) return true;
    for (auto& c : o.children())
      if (walkActive(*c, visit)) return true;
    return false;
  }
  template <class Visit>
  static void walkAll(GameObject& o, Visit& visit) {
    if (o.destroyed()) return;
    visit(o);
    for (auto& c : o.children()) walkAll(*c, visit);
  }

  void wake(Component& c);
  void enable(Component& c);
  void disable(Component& c);
  void destroyTree(GameObject& object);
  void runStarts();
  void runUpdates(bool late);
  void flushDestroys();
  void applySceneLoad();
  void replaceScene(std::vector<std::shared_ptr<GameObject>> roots, const std::string& name);
  void makeLive(GameObject& object);

  FrameTime time_;
  Input input_;
  Random random_;
  Application app_;
  RoutineScheduler routines_;
  std::unordered_map<std::type_index, void*> services_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  SceneSource* source_ = nullptr;

  std::shared_ptr<TagCensus> tags_;
  std::vector<std::shared_ptr<GameObject>> sceneRoots_;
  std::vector<std::shared_ptr<GameObject>> keptRoots_;
  std::string sceneName_;
  std::string pendingScene_;
  std::uint64_t sceneLoads_ = 0;
  std::string lastSceneError_;

  std::vector<Component*> updateList_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<ObjectRef> pendingObjectDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  struct TimedDestroy {
    ObjectRef object;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys_;
  // Destroyed objects and components are freed here at the end of the frame, so code still running
  // on their behalf in this frame never touches freed memory.
  std::vector<std::shared_ptr<GameObject>> objectGraveyard_;
  std::vector<std::shared_ptr<Component>> componentGraveyard_;

  struct Listener {
    int id;
    std::function<void(const std::string&)> fn;
  };
  std::vector<Listener> sceneListeners_;
  int nextListenerId_ = 1;
  std::function<void(const std::string&)> hostHandler_;
  Engine* previous_ = nullptr;
};

}  // namespace engine
