#pragma once
// A level unlock button of the level select: while its map is locked it shows the price with a coin
// and a lock icon; a press pays the price, marks the map bought for good and starts it at once. A
// bought map starts without payment; a short balance opens the level select's not-enough-money report.
#include <cstddef>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class Text;
}

class ButtonUnlock : public engine::Component {
 public:
  int idButton = 0;  // the map number; "map" + it is the replay's scene
  int Price = 0;
  engine::Ref<engine::Text> lbPrice;
  std::string namelv;  // the map's scene name and its ownership key in the store
  engine::ObjectRef iconCoin;
  engine::ObjectRef iconLock;

  void start() override;
  void update() override;

  void ButtonClickUnlock();

 private:
  void startLevel();

  int getCoin = 0;  // the stored balance as of this frame
};
