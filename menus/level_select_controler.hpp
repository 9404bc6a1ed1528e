#pragma once
// The level select of killer mode: the coin balance, the always-open first map, the unlock buttons of
// the other maps (which reach this screen for its not-enough-money report, coin label and loading
// cover), the way back to the shop, the free-coin advert and the coin-pack panel. It owns the number
// of the map being started, from which a killer replay rebuilds the map's scene name.
#include <string>

#include "foundation/process_statics.hpp"
#include "foundation/singleton.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class Text;
}

class LevelSelectControler : public Singleton<LevelSelectControler> {
 public:
  engine::Ref<engine::Text> lbCoin;
  engine::Ref<engine::Text> lbCoinLevelselect;
  engine::Ref<engine::Text> lbRewardAds;
  engine::ObjectRef ReportNotEnouhtMoney;
  engine::ObjectRef panelShop;
  engine::ObjectRef panelColectCoin;
  engine::ObjectRef panelLoading;
  int getCoin = 0;  // the stored balance as of this frame

  // The map being started: 1 for the first map, an unlock button's number for the others.
  static inline int& sentIdMapGame = ProcessStatics::levelSelectSentIdMapGame;

  void start() override;
  void update() override;

  void btnLevel1();
  void btnCarShop();
  void btnFreeCoin();
  void btnCollectionCoin();
  void btnGotoShop();
  void btnCloseShop();
  void btnCloseReportMoney();
  void ShowRewardedVideoGames();

  int lastReward() const { return ranCoin; }

  // Whether a map's scene can be loaded; when it cannot, says so in the log (`who` names the button).
  static bool MapExists(engine::Engine& engine, const std::string& scene, const std::string& who);
  // Starts a map whose scene exists: remembers its number for the replay, covers the screen and
  // asks for the scene. Works without a level select in the scene (no cover then).
  static void StartMap(engine::Engine& engine, int mapNumber, const std::string& scene);

 private:
  void showCoins();
  void onFreeCoinsGranted();

  int ranCoin = 0;  // the last free-coin reward
};
