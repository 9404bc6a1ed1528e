#pragma once
// A named object of the world: tag, active flag, place in the hierarchy, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

class Engine;
class Component;
class ContentLibrary;
class TagCensus;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Engine& engine, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Engine& engine() const { return *engine_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  // Active state. An object is active in the hierarchy when it and every ancestor are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // True once destroyed: every handle to it reads as empty from then on.
  bool destroyed() const { return destroyed_; }
  // True while it belongs to a loaded world (false for an object still being built).
  bool live() const { return live_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  GameObject& root();
  // Moves this object under newParent (nullptr: a root of the loaded scene). keepWorldPose keeps its
  // world position and rotation.
  void setParent(GameObject* newParent, bool keepWorldPose = true);
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const;
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  // A descendant by slash path of names ("Panel/Buttons/Play"), or nullptr.
  GameObject* find(std::string_view slashPath) const;
  // Slash path of names from the root object, the root's name first.
  std::string path() const;

  // Transform: position (z orders drawing only), rotation in degrees about z counter-clockwise, scale.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }
  void setLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 position() const;
  void setPosition(Vec3 world);
  float rotation() const;
  void setRotation(float worldDegrees);
  Vec2 lossyScale() const;
  Vec2 transformPoint(Vec2 local) const;
  Vec2 inverseTransformPoint(Vec2 world) const;
  Vec2 transformDirection(Vec2 local) const { return rotateDeg(local, rotation()); }

  // Components.
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // Adds an already made component (the content loader makes them by type name).
  Component& attach(std::shared_ptr<Component> component);

  // The first / every component that is a T and not destroyed, in the order they were added.
  template <class T>
  T* getComponent() const {
    const auto& found = lookup<T>();
    return found.empty() ? nullptr : static_cast<T*>(found.front());
  }
  template <class T>
  std::vector<T*> getComponents() const {
    const auto& found = lookup<T>();
    std::vector<T*> out;
    out.reserve(found.size());
    for (void* t : found) out.push_back(static_cast<T*>(t));
    return out;
  }
  // Depth first through this object and its descendants (inactive ones too when asked).
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class Engine;
  friend class ContentLibrary;  // builds objects before they are live
  static bool isGone(const Component& c);
  void detachFromParent();

  // Game code asks the same objects for the same components every frame, and a dynamic_cast that
  // fails walks the component's base classes comparing type names. So each type's matches (as T*,
  // in component order) are found once and kept until a component is added, destroyed or removed.
  struct Lookup {
    const std::type_info* type;
    std::vector<void*> matches;
  };
  template <class T>
  const std::vector<void*>& lookup() const {
    for (const Lookup& l : lookups_)
      if (l.type == &typeid(T)) return l.matches;
    Lookup& l = lookups_.emplace_back(Lookup{&typeid(T), {}});
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c))
        l.matches.push_back(const_cast<void*>(static_cast<const void*>(t)));
    return l.matches;
  }
  void forgetLookups() { lookups_.clear(); }

  Engine* engine_;
  // Shared with the engine: an object freed after its engine (a test's) still has it to leave.
  std::shared_ptr<TagCensus> census_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool live_ = false;
  bool keptAcrossLoads_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
