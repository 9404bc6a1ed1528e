#include "platform/core/ref.hpp"

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"

namespace engine {

ObjectRef::ObjectRef(const GameObject* object) {
  if (!object) return;
  address_ = const_cast<GameObject*>(object);
  target_ = address_->weak_from_this();
}

GameObject* ObjectRef::get() const {
  // An object nobody owns (still being made, or already freed) reads as empty, as a lock would.
  if (!address_ || target_.expired()) return nullptr;
  return address_->destroyed() ? nullptr : address_;
}

ComponentRefBase::ComponentRefBase(const Component* component) {
  if (!component) return;
  address_ = const_cast<Component*>(component);
  target_ = address_->weak_from_this();
}

Component* ComponentRefBase::getBase() const {
  if (!address_ || target_.expired()) return nullptr;
  return address_->destroyed() ? nullptr : address_;
}

}  // namespace engine
