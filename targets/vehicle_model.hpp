#pragma once
// The catalogue entry of a vehicle model in the shop: its ownership key, price and ratings. Its first
// child is the lock marker, shown while the vehicle is not bought.
#include <string>

#include "foundation/scene_singleton.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

class VehicleModel : public SceneSingleton<VehicleModel> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<VehicleModel>& type);

  std::string ownershipKey;  // the ownership key in the store: 1 = bought
  int price = 0;
  int speed = 0;
  int suspension = 0;
  int damage = 0;

  void start() override;
};
