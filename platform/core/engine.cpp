/*
 * Drives game objects from creation to release and runs the frame they live in. A tree becomes
 * live through makeLive, which leads to wake and enable; enable puts components on the update list
 * and the start queue that step then works through. Calls into components can create, disable or
 * destroy others, so state flags are set before a hook runs, lists are copied or walked by index,
 * and removed entries are blanked or parked. Destroyed things wait in the graveyards until step
 * has finished with them, and scene loads wait until the deferred destroys are done.
 */
#include "platform/core/engine.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/guarded_call.hpp"
#include "platform/core/log.hpp"

namespace engine {

namespace {
// One value per thread, so engines on different threads don't see each other here. Engines on one
// thread nest through previous_.
thread_local Engine* g_current = nullptr;

// Depth-first visit of a subtree; the visitor may change the tree, so children are copied first.
template <class F>
void visitTree(GameObject& object, F&& f) {
  // The visitor runs before the children are copied, so children it adds to this object are
  // visited too. Visitors must therefore tolerate objects that were already handled.
  f(object);
  auto children = object.children();
  for (auto& c : children)
    if (!c->destroyed()) visitTree(*c, f);
}
}  // namespace

Engine::Engine() : tags_(std::make_shared<TagCensus>()), previous_(g_current) {
  g_current = this;
}

// Roots are walked in copies because destroyImmediate takes them out of the member lists. The
// graveyards are emptied before the systems go, so objects and components released there still
// find the systems alive.
Engine::~Engine() {
  // Tear down the world while the engine and its services still exist.
  for (auto& root : std::vector(sceneRoots_)) destroyImmediate(*root);
  for (auto& root : std::vector(keptRoots_)) destroyImmediate(*root);
  objectGraveyard_.clear();
  componentGraveyard_.clear();
  systems_.clear();
  // An engine that is no longer the current one leaves the newer one in place.
  if (g_current == this) g_current = previous_;
}

Engine* Engine::current() {
  return g_current;
}

void Engine::setTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Log::line("time scale must be a finite value of 0 or more; ignored");
    return;
  }
  time_.timeScale = scale;
}

EngineSystem& Engine::addSystem(std::unique_ptr<EngineSystem> system) {
  systems_.push_back(std::move(system));
  return *systems_.back();
}

// ---------------------------------------------------------------- lifecycle

void Engine::wake(Component& c) {
  // A disabled component is woken as well, since enabled_ isn't consulted here. The flag is set
  // before the call, so activating the object again from inside awake doesn't run awake twice.
  if (c.awoken_ || c.destroyed_) return;
  c.awoken_ = true;
  guardedCall(c, "awake", [&] { c.awake(); });
}

void Engine::enable(Component& c) {
  // The guard makes repeated calls harmless: a child made live by a parent's awake is reached
  // again by the visit in objectActivated, and nothing happens the second time.
  if (c.destroyed_ || c.enableNotified_ || !c.enabled_ || !c.object_->activeInHierarchy()) return;
  c.enableNotified_ = true;
  // A component that called skipFrameSteps gets no update slot but is still queued for start. Both
  // registrations come before onEnable, so a hook that disables its own component has them in
  // place to undo.
  if (c.frameSteps_) {
    c.updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&c);
  }
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
  guardedCall(c, "onEnable", [&] { c.onEnable(); });
}

void Engine::disable(Component& c) {
  if (!c.enableNotified_) return;
  c.enableNotified_ = false;
  // The slot is blanked, not erased, because runUpdates may be walking the list by index; step
  // closes the gaps later. The entry stays in the start queue, where runStarts passes over a
  // component that is disabled when its turn comes.
  if (c.updateSlot_ >= 0 && c.updateSlot_ < static_cast<int>(updateList_.size()) && updateList_[c.updateSlot_] == &c)
    updateList_[c.updateSlot_] = nullptr;
  c.updateSlot_ = -1;
  guardedCall(c, "onDisable", [&] { c.onDisable(); });
}

void Engine::objectActivated(GameObject& object) {
  visitTree(object, [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    // Wake every component of the object before enabling any, so they can find each other.
    auto comps = o.components();
    for (auto& c : comps) wake(*c);
    // Activity is checked again for each component, because an awake or onEnable just run may have
    // deactivated the object.
    for (auto& c : comps)
      if (o.activeInHierarchy()) enable(*c);
  });
}

// Must be called while the object still counts as active: subtrees that are already inactive are
// skipped, having had their onDisable before. Routines stop here, whereas switching off a single
// component through componentEnabledChanged leaves its routines alone.
void Engine::objectDeactivating(GameObject& object) {
  visitTree(object, [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    auto comps = o.components();
    for (auto& c : comps) {
      routines_.stopAllOwnedBy(*c);
      disable(*c);
    }
  });
}

void Engine::componentEnabledChanged(Component& c) {
  if (c.enabled_) {
    if (!c.object_->activeInHierarchy()) return;
    wake(c);
    enable(c);
  } else {
    disable(c);
  }
}

void Engine::componentAttached(Component& c) {
  if (!c.object_->activeInHierarchy()) return;
  wake(c);
  enable(c);
}

// The whole tree is marked live before anything wakes, so an awake that creates a child under
// another object of the tree gets a live child. Inactive objects are marked too, but wake only
// when they are activated.
void Engine::makeLive(GameObject& root) {
  visitTree(root, [](GameObject& o) { o.live_ = true; });
  if (root.activeInHierarchy()) objectActivated(root);
}

// ---------------------------------------------------------------- objects

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  // A destroyed parent counts as none, and the object becomes a scene root. Under a parent that
  // isn't live yet, the child stays dormant until that tree is made live.
  if (parent && !parent->destroyed()) {
    object->parent_ = parent;
    parent->children_.push_back(object);
    if (parent->live()) makeLive(*object);
    return *object;
  }
  return adopt(object);
}

GameObject& Engine::adopt(std::shared_ptr<GameObject> root) {
  GameObject& r = *root;
  r.parent_ = nullptr;
  if (r.keptAcrossLoads_)
    keptRoots_.push_back(root);
  else
    sceneRoots_.push_back(root);
  // A tree that is already live is only listed as a root; its components aren't activated again.
  if (!r.live_) makeLive(r);
  return r;
}

// Returns null when the object is in neither root list. The owning pointer is copied before the
// erase, so the object survives leaving the list.
std::shared_ptr<GameObject> Engine::takeRoot(GameObject& root) {
  for (auto* list : {&sceneRoots_, &keptRoots_}) {
    auto it = std::find_if(list->begin(), list->end(), [&](auto& r) { return r.get() == &root; });
    if (it != list->end()) {
      auto owned = *it;
      list->erase(it);
      return owned;
    }
  }
  return nullptr;
}

Result<GameObject*> Engine::instantiate(const std::string& templatePath, Vec2 position, float rotationDegrees,
                                        GameObject* parent) {
  if (!source_) return fail("no content source to copy the template '" + templatePath + "' from");
  auto built = source_->buildTemplate(*this, templatePath);
  if (!built) return fail(built.error());
  auto object = std::move(built).value();
  // The template's own depth is kept; only x and y come from the caller.
  object->setLocalPosition({position, object->localPosition().z});
  object->setLocalRotation(rotationDegrees);
  if (parent && !parent->destroyed()) {
    object->parent_ = parent;
    parent->children_.push_back(object);
    // The placement is repeated once the parent is linked, since the local values set above would
    // otherwise be taken relative to the parent. It comes before makeLive so that awake sees the
    // final position.
    object->setPosition({position, object->localPosition().z});
    object->setRotation(rotationDegrees);
    if (parent->live()) makeLive(*object);
    return object.get();
  }
  return &adopt(object);
}

void Engine::destroyTree(GameObject& object) {
  if (object.destroyed_) return;
  // Deactivating first means the active part of the tree gets its onDisable before the first
  // onDestroy. Components that never woke get neither.
  if (object.live_ && object.activeInHierarchy()) objectDeactivating(object);
  visitTree(object, [&](GameObject& o) {
    auto comps = o.components();
    for (auto& c : comps) {
      routines_.stopAllOwnedBy(*c);
      if (c->awoken_ && !c->destroyed_) guardedCall(*c, "onDestroy", [&] { c->onDestroy(); });
      c->destroyed_ = true;
      c->object_->forgetLookups();
    }
  });
  // Objects are marked in a second pass, after the handlers, because visitTree doesn't descend
  // into destroyed children.
  visitTree(object, [](GameObject& o) { o.destroyed_ = true; });
}

void Engine::destroyImmediate(GameObject& object) {
  if (object.destroyed_) return;
  // Holds the object while it is cut from its parent or the root lists, which may drop the last
  // other owner. The graveyard then keeps it until the end of the frame.
  auto self = object.shared_from_this();
  destroyTree(object);
  if (object.parent_)
    object.detachFromParent();
  else
    takeRoot(object);
  objectGraveyard_.push_back(std::move(self));
}

void Engine::destroy(GameObject& object) {
  if (object.destroyed_) return;
  pendingObjectDestroys_.emplace_back(&object);
}

void Engine::destroy(GameObject& object, float delaySeconds) {
  if (object.destroyed_) return;
  // Written as a negation so that NaN, like zero or a negative delay, means the end of this frame.
  // The due moment is in game time: a delay of 1.5 asked for at time 10 is due at 11.5, which
  // takes 3 real seconds at a time scale of 0.5.
  if (!(delaySeconds > 0)) return destroy(object);
  timedDestroys_.push_back({ObjectRef(&object), time_.time + delaySeconds});
}

void Engine::destroyImmediate(Component& c) {
  if (c.destroyed_) return;
  auto self = c.shared_from_this();
  routines_.stopAllOwnedBy(c);
  disable(c);
  if (c.awoken_) guardedCall(c, "onDestroy", [&] { c.onDestroy(); });
  c.destroyed_ = true;
  auto& list = c.object_->components_;
  std::erase_if(list, [&](auto& p) { return p.get() == &c; });
  c.object_->forgetLookups();
  componentGraveyard_.push_back(std::move(self));
}

void Engine::destroy(Component& c) {
  if (c.destroyed_) return;
  pendingComponentDestroys_.emplace_back(&c);
}

// The flag goes on the root, so the whole tree around the object is kept. A root not listed yet
// only gets the flag, and adopt files it with the kept ones later.
void Engine::keepAcrossLoads(GameObject& object) {
  GameObject& root = object.root();
  if (root.keptAcrossLoads_) return;
  root.keptAcrossLoads_ = true;
  auto it = std::find_if(sceneRoots_.begin(), sceneRoots_.end(), [&](auto& r) { return r.get() == &root; });
  if (it != sceneRoots_.end()) {
    keptRoots_.push_back(*it);
    sceneRoots_.erase(it);
  }
}

GameObject* Engine::findByPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // For "/Canvas/Panel/Title" the root name is "Canvas" and the rest "Panel/Title". If a root of
  // that name lacks the rest, the search goes on to the next root with the same name.
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto* list : {&sceneRoots_, &keptRoots_})
    for (auto& r : *list) {
      if (r->destroyed() || r->name() != rootName) continue;
      if (GameObject* found = rest.empty() ? r.get() : r->find(rest)) return found;
    }
  return nullptr;
}

std::vector<GameObject*> Engine::findWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  // The census avoids walking the scene when no object carries the tag.
  if (!tags_->anyCarries(tag)) return out;
  forEachActiveObject([&](GameObject& o) {
    if (o.compareTag(tag)) out.push_back(&o);
    return false;
  });
  return out;
}

Component* Engine::findFirstByTypeName(std::string_view typeName) const {
  Component* found = nullptr;
  forEachActiveObject([&](GameObject& o) {
    for (auto& c : o.components())
      if (!c->destroyed() && c->typeName() == typeName) {
        found = c.get();
        return true;
      }
    return false;
  });
  return found;
}

// ---------------------------------------------------------------- scenes

void Engine::loadScene(std::string name) {
  // A later request in the same frame replaces an earlier one.
  pendingScene_ = std::move(name);
}

int Engine::addSceneLoadedListener(std::function<void(const std::string&)> listener) {
  const int id = nextListenerId_++;
  sceneListeners_.push_back({id, std::move(listener)});
  return id;
}

void Engine::removeSceneLoadedListener(int id) {
  std::erase_if(sceneListeners_, [id](const Listener& l) { return l.id == id; });
}

Result<void> Engine::loadSceneNow(const std::string& name) {
  if (!source_) return fail("no content source to load the scene '" + name + "' from");
  auto built = source_->buildScene(*this, name);
  if (!built) return fail(built.error());
  replaceScene(std::move(built).value(), name);
  return {};
}

// The order matters: systems hear of the unload while the old objects still exist, and the name
// and count change before the new roots wake, so an awake reads the new scene's name. Listeners
// run after the new components are awake and enabled, but their start waits for runStarts.
void Engine::replaceScene(std::vector<std::shared_ptr<GameObject>> roots, const std::string& name) {
  for (auto& s : systems_) s->sceneUnloading(*this);
  for (auto& root : std::vector(sceneRoots_)) destroyImmediate(*root);
  pendingObjectDestroys_.clear();
  input_.endHeld();
  sceneName_ = name;
  ++sceneLoads_;
  for (auto& s : systems_) s->sceneCleared(*this);
  for (auto& root : roots) adopt(root);
  for (auto& s : systems_) s->sceneLoaded(*this);
  // Copied so that a listener may add or remove listeners; such changes count from the next load.
  auto listeners = sceneListeners_;
  for (auto& l : listeners) l.fn(name);
}

void Engine::applySceneLoad() {
  if (pendingScene_.empty()) return;
  // The request is cleared before loading, so a scene asked for by an awake of the new scene stays
  // pending for a later call.
  const std::string name = std::exchange(pendingScene_, {});
  if (auto result = loadSceneNow(name); !result) {
    lastSceneError_ = "scene \"" + name + "\" not loaded: " + result.error();
    Log::line(lastSceneError_);
  } else {
    lastSceneError_.clear();
  }
}

// ---------------------------------------------------------------- frames

void Engine::runStarts() {
  // Components enabled while starting others are started in the same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (!c) continue;
    c->startQueued_ = false;
    // A component disabled before its turn loses its place in the queue, and enable queues it
    // again later.
    if (c->started_ || !c->enableNotified_) continue;
    c->started_ = true;
    guardedCall(*c, "start", [&] { c->start(); });
  }
  std::erase_if(startQueue_, [](const Ref<Component>& r) {
    Component* c = r.get();
    return !c || !c->startQueued_;
  });
}

void Engine::runUpdates(bool late) {
  // Components enabled during this pass wait for the next frame.
  const std::size_t n = updateList_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    // A component first enabled during update is on the list by the late pass but hasn't started,
    // so it gets no lateUpdate this frame.
    if (!c || !c->started_) continue;
    if (late)
      guardedCall(*c, "lateUpdate", [&] { c->lateUpdate(); });
    else
      guardedCall(*c, "update", [&] { c->update(); });
  }
}

void Engine::flushDestroys() {
  for (auto& t : timedDestroys_)
    if (GameObject* o = t.object.get(); o && time_.time + kTimeEpsilon >= t.due) pendingObjectDestroys_.emplace_back(o);
  std::erase_if(timedDestroys_,
                [&](const TimedDestroy& t) { return !t.object.get() || time_.time + kTimeEpsilon >= t.due; });
  // A destroy handler may ask for more destroys: keep going until none are left.
  while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
    // The lists are swapped out before the loop, so requests made by handlers land in fresh lists
    // and are taken in the next round. An object requested twice is destroyed once.
    auto objects = std::exchange(pendingObjectDestroys_, {});
    auto comps = std::exchange(pendingComponentDestroys_, {});
    for (auto& c : comps)
      if (Component* p = c.get()) destroyImmediate(*p);
    for (auto& o : objects)
      if (GameObject* p = o.get()) destroyImmediate(*p);
  }
}

void Engine::step(double unscaledDelta) {
  if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(unscaledDelta);
  // With a delta of 0.02 and a time scale of 0.5, deltaTime is 0.01. At scale 0 game time stands
  // still, along with timed destroys, while the unscaled clock runs on.
  time_.deltaTime = static_cast<float>(unscaledDelta * time_.timeScale);
  time_.unscaledTime += unscaledDelta;
  time_.time += unscaledDelta * time_.timeScale;

  std::vector<std::string> hostMessages;
  input_.beginFrame(time_.frameCount, [&](const std::string& text) { hostMessages.push_back(text); });
  for (auto& s : systems_) s->beginFrame(*this);
  for (auto& s : systems_) s->simulate(*this, time_.deltaTime);
  runStarts();
  // Only now does the frame's input act, so a click or a host grant in a screen's first frame finds
  // its components set up; what it makes live starts before the per-frame steps.
  if (hostHandler_)
    for (const auto& text : hostMessages) hostHandler_(text);
  for (auto& s : systems_) s->deliverInput(*this);
  runStarts();
  runUpdates(false);
  routines_.resumeTimed(time_);
  runUpdates(true);
  for (auto& s : systems_) s->lateUpdate(*this);
  for (auto& s : systems_) s->render(*this);
  routines_.resumeEndOfFrame(time_);
  flushDestroys();
  applySceneLoad();

  // Drop empty update slots now that nothing iterates the list.
  std::size_t live = 0;
  // [A, empty, C] becomes [A, C], and C's slot changes from 2 to 1. The slot must follow the move,
  // as disable uses it to find the entry.
  for (Component* c : updateList_)
    if (c) {
      c->updateSlot_ = static_cast<int>(live);
      updateList_[live++] = c;
    }
  updateList_.resize(live);
  objectGraveyard_.clear();
  componentGraveyard_.clear();
  for (auto& s : systems_) s->endFrame(*this);
}

}  // namespace engine
