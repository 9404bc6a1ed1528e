#pragma once
// Handles to objects and components that read as empty once their target is destroyed.
// Game code keeps these, never raw pointers, across frames.
#include <memory>

namespace engine {

class GameObject;
class Component;

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const GameObject* object);
  ObjectRef(const GameObject& object) : ObjectRef(&object) {}

  // The object, or nullptr once it is destroyed (or when the handle was never set).
  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& other) const { return get() == other.get(); }

 private:
  std::weak_ptr<GameObject> target_;
};

class ComponentRefBase {
 public:
  ComponentRefBase() = default;
  ComponentRefBase(const Component* component);
  Component* getBase() const;

 private:
  std::weak_ptr<Component> target_;
};

template <class T>
class Ref : public ComponentRefBase {
 public:
  Ref() = default;
  Ref(const T* component) : ComponentRefBase(component) {}
  Ref(const T& component) : ComponentRefBase(&component) {}
  T* get() const { return static_cast<T*>(getBase()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
};

}  // namespace engine
