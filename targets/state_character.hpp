#pragma once
// The catalogue entry of a vehicle model in the shop: its ownership key, price and ratings. Its first
// child is the lock marker, shown while the vehicle is not bought.
#include <string>

#include "foundation/singleton.hpp"

class StateCharacter : public Singleton<StateCharacter> {
 public:
  std::string namePlayer;  // the ownership key in the store: 1 = bought
  int price = 0;
  int speed = 0;
  int suspention = 0;
  int damage = 0;

  void start() override;
};
