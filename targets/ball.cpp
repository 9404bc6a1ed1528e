/*
 * Registers the marker component under the name scene files use.
 */
#include "targets/ball.hpp"

#include "platform/content/component_registry.hpp"

void Ball::bind(engine::TypeBuilder<Ball>& type) {
  type.name("Ball");
}
