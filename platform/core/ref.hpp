#pragma once
// Handles to objects and components that read as empty once their target is destroyed.
// Game code keeps these, never raw pointers, across frames.
//
// Each keeps the target's address beside a weak reference to it: reading one asks only whether the
// target still lives (its count is not zero), without locking it, which would be two atomic
// operations on every read of every handle in every frame. Targets live and die on the game thread,
// which is the only thread that reads handles.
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
  GameObject* address_ = nullptr;
  std::weak_ptr<GameObject> target_;
};

class ComponentRefBase {
 public:
  ComponentRefBase() = default;
  ComponentRefBase(const Component* component);
  Component* getBase() const;

 private:
  Component* address_ = nullptr;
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
