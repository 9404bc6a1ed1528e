/*
 * Registers the two vehicle components by name, pairing strings with member pointers so that
 * content can reach their fields and `DestroyCar`.
 */
#include "vehicles/register_vehicles.hpp"

#include "vehicles/player_controler.hpp"
#include "vehicles/player_controler2.hpp"

void registerVehiclesComponents(engine::ComponentRegistry& registry) {
  // The strings are independent of the C++ identifiers: renaming a member leaves its registered
  // name as it was.
  registry.add<PlayerControler>("PlayerControler")
      .field("backWheel", &PlayerControler::backWheel)
      .field("frontWneel", &PlayerControler::frontWneel)
      .field("hingPlayer", &PlayerControler::hingPlayer)
      .field("checkGas", &PlayerControler::checkGas)
      // No caller in the game; content (an animation, a button) may bind it.
      .method("DestroyCar", &PlayerControler::DestroyCar);

  // `DestroyCar` is private here, so taking its address compiles only through the class's friend
  // declaration, which must match this function's signature. `icount` and `reportedNoWheels_` stay
  // unregistered as internal run state.
  registry.add<PlayerControler2>("PlayerControler2")
      .field("WheelPlayer", &PlayerControler2::WheelPlayer)
      .field("hingPlayer", &PlayerControler2::hingPlayer)
      .field("rb", &PlayerControler2::rb)
      .field("coinsCount", &PlayerControler2::coinsCount)
      .field("checkGas", &PlayerControler2::checkGas)
      .field("bloodPlayer", &PlayerControler2::bloodPlayer)
      .field("effectBomb", &PlayerControler2::effectBomb)
      .method("DestroyCar", &PlayerControler2::DestroyCar);
}
