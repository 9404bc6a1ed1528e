// The physics world's trigger contacts: Box2D's callbacks count and queue them during the step, and
// the queue is delivered after it, to both sides and to the objects of their bodies.
#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/physics/contact_handler.hpp"

namespace engine {

// ---------------------------------------------------------------- trigger contacts

void PhysicsWorld::deliverQueued() {
  if (queued_.empty()) return;
  auto events = std::move(queued_);
  queued_.clear();
  for (const ContactEvent& e : events) deliver(e);
}

void PhysicsWorld::deliverContact(Collider2D& a, Collider2D& b) {
  deliver(ContactEvent{Ref<Collider2D>(&a), Ref<Collider2D>(&b), ContactHandler::bodyObject(a),
                       ContactHandler::bodyObject(b)});
}

void PhysicsWorld::deliver(const ContactEvent& e) {
  tellSide(e.a, e.aBody, e.b);
  tellSide(e.b, e.bBody, e.a);
}

void PhysicsWorld::tellSide(const Ref<Collider2D>& self, const ObjectRef& bodyObject, const Ref<Collider2D>& other) {
  Collider2D* s = self.get();
  if (!s || !other.get()) return;
  GameObject* own = &s->gameObject();
  GameObject* body = bodyObject.get();
  for (GameObject* target : {own, body == own ? nullptr : body}) {
    if (!target) continue;
    const auto components = target->components();  // a handler may add or remove components
    for (const auto& c : components) {
      Collider2D* o = other.get();
      if (!self.get() || !o) return;
      if (c->destroyed() || !c->isActiveAndEnabled()) continue;
      c->onTriggerEnter(*o);
    }
  }
}

}  // namespace engine
