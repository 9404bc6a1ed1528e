#pragma once
// The vehicle shop of killer and bonus modes: shows one arena vehicle at a time as a display model
// with its price and three ratings, pages through the catalogue with wrap-around, sells vehicles for
// coins, and starts play with the shown one (level select in killer mode, a random race in bonus
// mode). Also the free-coin advert, the not-enough-money panel and the coin-pack panel.
#include <string>

#include "foundation/process_statics.hpp"
#include "foundation/singleton.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class Text;
}
class StateCharacter;

class ShopControler : public Singleton<ShopControler> {
 public:
  int id = 0;                 // catalogue number shown
  int isMaKID = 5;            // the highest catalogue number (scene content may change it)
  engine::ObjectRef posCar;   // where the display model stands
  engine::ObjectRef InitCar;  // the display model shown now
  std::string strNameCar = "playerviplock";

  // The vehicle the next killer or bonus run drives (the match spawns "PlayerVip/playervip" + it).
  static inline int& sendIdPlayer = ProcessStatics::shopSendIdPlayer;

  engine::Ref<engine::Text> txtSpeed;
  engine::Ref<engine::Text> txtSuspention;
  engine::Ref<engine::Text> txtPrice;
  engine::Ref<engine::Text> txtCoin;
  engine::Ref<engine::Text> txtCoinshop;
  engine::Ref<engine::Text> txtDamage;
  engine::Ref<engine::Text> txtCoinReward;
  engine::ObjectRef ButtonBuy;
  engine::ObjectRef ButtonPlayGame;
  int getCoin = 0;  // the stored balance as of this frame
  engine::ObjectRef panelNotEnouhtMoney;
  engine::ObjectRef PanelShop;
  engine::ObjectRef panelCollectCoin;

  void start() override;
  void update() override;

  void ButtonNeck();
  void ButtonPrev();
  void BuyCar();
  void ButtonPlay();
  void ButtonBack();
  void btnFreeCoin();
  void btnCollectionCoin();
  void ButtonCloseNotEnouhtMoney();
  void ButtonGotoShop();
  void ButtonCloseShop();
  void PriceCar();
  // Not used by the shop's own screen; kept for content that wants a plain scene jump.
  void btnLevel(int levelId);
  void Level(const std::string& nameLevel);
  void ShowRewardedVideoGames();

  int lastReward() const { return ranCoin; }

 private:
  void showDisplayModel();
  void InforCar();
  void CheckShowHideBuyandPlayButton();
  void showCoins();
  // The data of the model shown now, or null (its template failed to load).
  StateCharacter* shownModel() const;
  void onFreeCoinsGranted();

  int ranCoin = 0;  // the last free-coin reward
};
