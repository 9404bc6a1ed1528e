#pragma once
// A level unlock button of the level select: while its map is locked it shows the price with a coin
// and a lock icon; a press pays the price, marks the map bought for good and starts it at once. A
// bought map starts without payment; a short balance opens the level select's not-enough-money report.
#include <cstddef>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace engine {
class Text;
}

class LevelUnlockButton : public engine::Component {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<LevelUnlockButton>& type);

  int mapNumber = 0;  // the map number; "map" + it is the replay's scene
  int price = 0;
  engine::Ref<engine::Text> priceLabel;
  std::string mapScene;  // the map's scene name and its ownership key in the store
  engine::ObjectRef iconCoin;
  engine::ObjectRef iconLock;

  void start() override;
  void update() override;

  void press();

 private:
  void startLevel();

  int balance = 0;  // the stored balance as of this frame
};
