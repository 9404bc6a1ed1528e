#pragma once
// The level select of killer mode: the coin balance, the always-open first map, the unlock buttons of
// the other maps (which reach this screen for its not-enough-money report, coin label and loading
// cover), the way back to the shop, the free-coin advert and the coin-pack panel. It owns the number
// of the map being started, from which a killer replay rebuilds the map's scene name.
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

class LevelSelect : public SceneSingleton<LevelSelect> {
 public:
  // Its content binding: the names scene files use for the type, its fields and handlers.
  static void bind(engine::TypeBuilder<LevelSelect>& type);

  engine::Ref<engine::Text> coinLabel;
  engine::Ref<engine::Text> coinShopCoinLabel;
  engine::Ref<engine::Text> rewardLabel;
  engine::ObjectRef notEnoughMoneyReport;
  engine::Ref<engine::Text> missingCoinsLabel;  // on that report: how many coins the map still needs
  engine::ObjectRef coinShopPanel;
  engine::ObjectRef collectCoinPanel;
  engine::ObjectRef loadingPanel;
  int balance = 0;  // the stored balance as of this frame

  void start() override;
  void update() override;

  void playFirstMap();
  void openVehicleShop();
  void requestFreeCoins();
  void collectFreeCoins();
  void openCoinShop();
  void closeCoinShop();
  void closeNotEnoughMoney();
  void showRewardedVideo();

  int lastReward() const { return lastFreeCoins; }

  // Whether a map's scene can be loaded; when it cannot, says so in the log (`who` names the button).
  static bool mapExists(engine::Engine& engine, const std::string& scene, const std::string& who);
  // Starts a map whose scene exists: remembers its number for the replay, covers the screen and
  // asks for the scene. Works without a level select in the scene (no cover then).
  static void startMap(engine::Engine& engine, int mapNumber, const std::string& scene);

 private:
  void showCoins();
  void onFreeCoinsGranted();

  int lastFreeCoins = 0;  // the last free-coin reward
};
