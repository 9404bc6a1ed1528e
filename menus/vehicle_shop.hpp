#pragma once
// The vehicle shop of killer and bonus modes: shows one arena vehicle at a time as a display model
// with its price and three ratings, pages through the catalogue with wrap-around, sells vehicles for
// coins, and starts play with the shown one (level select in killer mode, a random race in bonus
// mode). Also the free-coin advert, the not-enough-money panel and the coin-pack panel.
#include <string>

#include "foundation/process_statics.hpp"
#include "foundation/scene_singleton.hpp"
#include "platform/core/ref.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace engine {
class Text;
}
class VehicleModel;

class VehicleShop : public SceneSingleton<VehicleShop> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<VehicleShop>& type);

  int id = 0;                   // catalogue number shown
  int highestNumber = 5;        // the highest catalogue number (scene content may change it)
  engine::ObjectRef modelSpot;  // where the display model stands
  engine::ObjectRef vehicle;    // the display model shown now
  std::string templatePrefix = "playerviplock";

  engine::Ref<engine::Text> speedLabel;
  engine::Ref<engine::Text> suspensionLabel;
  engine::Ref<engine::Text> priceLabel;
  engine::Ref<engine::Text> coinLabel;
  engine::Ref<engine::Text> coinShopCoinLabel;
  engine::Ref<engine::Text> damageLabel;
  engine::Ref<engine::Text> rewardLabel;
  engine::ObjectRef buyButton;
  engine::ObjectRef playButton;
  int balance = 0;  // the stored balance as of this frame
  engine::ObjectRef notEnoughMoneyPanel;
  engine::Ref<engine::Text> missingCoinsLabel;  // on that panel: how many coins the vehicle still needs
  engine::ObjectRef coinShopPanel;
  engine::ObjectRef collectCoinPanel;

  void start() override;
  void update() override;

  void next();
  void previous();
  void buy();
  void play();
  void back();
  void requestFreeCoins();
  void collectFreeCoins();
  void closeNotEnoughMoney();
  void openCoinShop();
  void closeCoinShop();
  void showPrice();
  // Not used by the shop's own screen; kept for content that wants a plain scene jump.
  void loadLevelNumber(int levelId);
  void loadLevel(const std::string& nameLevel);
  void showRewardedVideo();

  int lastReward() const { return lastFreeCoins; }

 private:
  void showDisplayModel();
  void showRatings();
  void showBuyOrPlay();
  void showCoins();
  // The data of the model shown now, or null (its template failed to load).
  VehicleModel* shownModel() const;
  void onFreeCoinsGranted();

  int lastFreeCoins = 0;  // the last free-coin reward
};
