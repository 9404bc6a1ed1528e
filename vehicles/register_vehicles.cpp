#include "vehicles/register_vehicles.hpp"

#include "vehicles/player_controler.hpp"

void registerVehiclesComponents(engine::ComponentRegistry& registry) {
  registry.add<PlayerControler>("PlayerControler")
      .field("backWheel", &PlayerControler::backWheel)
      .field("frontWneel", &PlayerControler::frontWneel)
      .field("hingPlayer", &PlayerControler::hingPlayer)
      .field("checkGas", &PlayerControler::checkGas)
      // No caller in the game; content (an animation, a button) may bind it.
      .method("DestroyCar", &PlayerControler::DestroyCar);
}
