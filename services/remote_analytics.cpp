/*
 * Binds the analytics component by name alone, with no fields or handlers, and exposes its current
 * instance as a static.
 */
#include "services/remote_analytics.hpp"

#include "foundation/kept_instance.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/statics.hpp"

void RemoteAnalytics::bind(engine::TypeBuilder<RemoteAnalytics>& type) {
  type.name("FirebaseAnalyticController");
  engine::Statics::add("FirebaseAnalyticController.Instance", [] { return keptInstancePath(instance()); });
}
