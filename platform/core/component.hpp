#pragma once
// The base of every behaviour. The engine calls, in this order: awake (once, when the object is made
// live and active), onEnable, start (before the first update), update and lateUpdate every frame,
// onTriggerEnter on physics trigger contacts, onDisable, onDestroy.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/routine.hpp"
#include "platform/core/routine_scheduler.hpp"

namespace engine {

class Engine;
class GameObject;
struct ComponentType;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *object_; }
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // The registered type (content name, fields, handlers), or nullptr for a component made in code
  // whose class was never registered.
  const ComponentType* type() const { return type_; }
  std::string_view typeName() const { return typeName_; }
  // Set by the registry that made it; the name must outlive the component (registry storage).
  void setType(const ComponentType* type, std::string_view name) {
    type_ = type;
    typeName_ = name;
  }

  // Timed routines owned by this component.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // A value that stands for this component when it is printed (a text label prints its text).
  virtual std::optional<nlohmann::json> displayValue() const { return std::nullopt; }

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  // `other` is the collider (a physics component) of the other side of the contact.
  virtual void onTriggerEnter(Component& other) { (void)other; }
  virtual void onDisable() {}
  virtual void onDestroy() {}

 protected:
  // For a component whose update and lateUpdate do nothing (a collider, a joint): called in its
  // constructor, it keeps the component out of the engine's per-frame loop.
  void skipFrameSteps() { frameSteps_ = false; }

 private:
  friend class Engine;
  friend class GameObject;

  bool frameSteps_ = true;

  GameObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  std::string_view typeName_;
  bool enabled_ = true;
  bool destroyed_ = false;
  bool awoken_ = false;
  bool enableNotified_ = false;  // between onEnable and onDisable
  bool started_ = false;
  bool startQueued_ = false;
  int updateSlot_ = -1;  // index in the engine's update list while enabled
};

}  // namespace engine
