#include "platform/core/ref.hpp"

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"

namespace engine {

ObjectRef::ObjectRef(const GameObject* object) {
  if (object) target_ = const_cast<GameObject*>(object)->weak_from_this();
}

GameObject* ObjectRef::get() const {
  GameObject* o = target_.lock().get();
  return (o && !o->destroyed()) ? o : nullptr;
}

ComponentRefBase::ComponentRefBase(const Component* component) {
  if (component) target_ = const_cast<Component*>(component)->weak_from_this();
}

Component* ComponentRefBase::getBase() const {
  Component* c = target_.lock().get();
  return (c && !c->destroyed()) ? c : nullptr;
}

}  // namespace engine
