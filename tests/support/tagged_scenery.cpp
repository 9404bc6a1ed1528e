/*
 * Creates the object in the harness's running engine, setting its tag and position before adding
 * the collider.
 */
#include "tests/support/tagged_scenery.hpp"

#include "platform/physics/colliders.hpp"

engine::GameObject& tagged(GameHarness& h, const std::string& name, const std::string& tag) {
  engine::GameObject& o = h.engine().createObject(name);
  o.setTag(tag);
  o.setPosition({-500, 50, 0});
  o.addComponent<engine::BoxCollider2D>();
  return o;
}
