/*
 * Sets a shop vehicle's lock marker once, at start, from the ownership stored under its key, and
 * supplies the checks on its scene fields.
 */
#include "targets/vehicle_model.hpp"

#include "foundation/player_prefs.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

void VehicleModel::start() {
  // Only a stored 1 means bought; any other value leaves the lock shown.
  const bool bought = PlayerPrefs::GetInt(ownershipKey) == 1;
  // The marker is found by position, not by name, so it must stay the first child.
  engine::GameObject* lock = gameObject().child(0);
  if (!lock) {
    engine::Log::line("StateCharacter on \"" + gameObject().path() +
                      "\": the model has no child to use as its lock marker");
    return;
  }
  lock->setActive(!bought);
}

void VehicleModel::bind(engine::TypeBuilder<VehicleModel>& type) {
  type.name("StateCharacter")
      .field("namePlayer", &VehicleModel::ownershipKey)
      .field("price", &VehicleModel::price)
      .field("speed", &VehicleModel::speed)
      .field("suspention", &VehicleModel::suspension)
      .field("damage", &VehicleModel::damage)
      .check([](const VehicleModel& v) -> engine::Result<void> {
        // The name is the vehicle's ownership key: an empty one would be shared by every such model.
        if (v.ownershipKey.empty()) return engine::fail("\"namePlayer\" (the vehicle's ownership key) is empty");
        // A price of 0 passes; -1 fails with the number in the message.
        if (v.price < 0) return engine::fail("\"price\" must be 0 or more, got " + std::to_string(v.price));
        return {};
      });
}
